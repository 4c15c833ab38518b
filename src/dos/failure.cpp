#include "dos/failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/program_exit.h"
#include "dos/cp437.h"
#include "dos/dos_paths.h"
#include "dos/exit_status.h"

std::int16_t ExpectedFailure = 0;

namespace {
FailureState g_failure;  // all but the marker, which is ExpectedFailure

// The system's reason in the program's language.
const char* ReasonOfErrno(int error) {
  switch (error) {
    case ENOENT: return "nicht vorhanden";
    case ENOTDIR: return "ein Teil des Pfades ist kein Verzeichnis";
    case EACCES: return "keine Zugriffsrechte";
    case EPERM: return "nicht erlaubt";
    case EROFS: return "der Datenträger ist schreibgeschützt";
    case EISDIR: return "ist ein Verzeichnis";
    case ETXTBSY: return "das Programm läuft gerade";
    case ENOSPC: return "kein Platz mehr auf dem Datenträger";
    case EDQUOT: return "das Platzkontingent ist erschöpft";
    case EFBIG: return "die Datei wird zu groß";
    case EEXIST: return "ist schon vorhanden";
    case ENOTEMPTY: return "das Verzeichnis ist nicht leer";
    case EMFILE:
    case ENFILE: return "zu viele offene Dateien";
    case EIO: return "Ein-/Ausgabefehler des Datenträgers";
    case ENAMETOOLONG: return "der Name ist zu lang";
    case EINVAL:
    case EILSEQ: return "ungültiger Name";
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM: return "das Gerät ist nicht verfügbar";
    case EBUSY: return "ist belegt";
    case ENOLCK: return "das Dateisystem kann die Datei nicht sperren";
    case ELOOP: return "zu viele symbolische Links";
    case EMLINK: return "die Datei hat einen zweiten Namen (harter Link)";
    default: return nullptr;
  }
}

const char* ReasonOfNumber(int number) {
  using namespace failure;
  switch (number) {
    case kBadFileName: return "ungültiger Dateiname";
    case kFileNotFound: return "Datei nicht gefunden";
    case kBadFileMode: return "falsche Zugriffsart";
    case kFileAlreadyOpen: return "die Datei ist schon geöffnet";
    case kDeviceIo: return "Ein-/Ausgabefehler des Datenträgers";
    case kFileExists: return "die Datei ist schon vorhanden";
    case kDiskFull: return "kein Platz mehr auf dem Datenträger";
    case kReadPastEnd: return "über das Dateiende gelesen";
    case kBadName: return "ungültiger Name";
    case kTooManyFiles: return "zu viele offene Dateien";
    case kDeviceUnavailable: return "das Gerät ist nicht verfügbar";
    case kAccessDenied: return "Zugriff verweigert (schreibgeschützt?)";
    case kDriveNotReady: return "das Laufwerk ist nicht bereit";
    case kDamagedMedium: return "der Datenträger ist beschädigt";
    case kPathAccess: return "Fehler beim Zugriff auf Pfad oder Datei";
    case kPathNotFound: return "Pfad nicht gefunden";
    default: return "unbekannter Fehler";
  }
}
}  // namespace

CallSite::CallSite(std::source_location where, const char* operation, const std::string& dosPath)
    : outermost_(g_failure.callSiteLine == 0) {
  if (!outermost_) return;
  g_failure.callSiteLine = static_cast<int>(where.line());
  g_failure.operation = operation;
  g_failure.dosPath = dosPath;
}

CallSite::~CallSite() {
  if (!outermost_) return;
  g_failure.callSiteLine = 0;
  g_failure.operation.clear();
  g_failure.dosPath.clear();
}

void SetFailureHandler(FailureHandler handler) { g_failure.handler = handler; }

void NameFailingStep(const char* operation) { g_failure.step = operation; }

namespace {

// The host path of the DOS path the caller named (not that of a private new file
// beside it); the failing host path where there is no DOS path.
void FillInHostPath() {
  if (!g_failure.hostPathDue) return;
  g_failure.hostPathDue = false;
  if (auto host = HostPath(g_failure.last.dosPath)) g_failure.last.hostPath = *host;
}

}  // namespace

FailureState SaveFailureState() {
  FailureState state = g_failure;
  state.expected = ExpectedFailure;
  return state;
}

void RestoreFailureState(const FailureState& state) {
  ExpectedFailure = state.expected;
  g_failure = state;
}

void NoteHostFailure(const std::string& hostPath, int error) {
  g_failure.pendingHost = hostPath;
  g_failure.pendingError = error;
}

void NoteFailureReason(const std::string& reason) { g_failure.pendingReason = reason; }

const FailureDetail& LastFailureDetail() {
  FillInHostPath();
  return g_failure.last;
}

int LastFailureNumber() { return g_failure.lastNumber; }

void RestoreFailureDetail(const FailureDetail& detail) {
  g_failure.last = detail;
  g_failure.hostPathDue = false;
}

std::string FailureDetailText(int number, const FailureDetail& detail) {
  std::string text = "Fehler " + std::to_string(number);
  if (!detail.operation.empty()) text += " beim " + detail.operation;
  if (!detail.dosPath.empty()) text += " von " + cp437::ToUtf8(detail.dosPath);
  if (!detail.hostPath.empty())
    text += " (" + detail.hostPath + ")";
  else if (!detail.dosPath.empty())
    text += " (auf keinem Laufwerk)";
  return text + ": " + detail.reason;
}

void Fail(int number, std::source_location where) {
  // The detail is kept for an expected failure as well, so that its caller can
  // say what failed and why.
  FailureDetail& detail = g_failure.last;
  detail.operation = g_failure.step.empty() ? g_failure.operation : g_failure.step;
  g_failure.step.clear();
  detail.dosPath = g_failure.dosPath;
  detail.hostPath = detail.dosPath.empty() ? g_failure.pendingHost : std::string();
  const char* reason = g_failure.pendingError ? ReasonOfErrno(g_failure.pendingError) : nullptr;
  detail.reason = !g_failure.pendingReason.empty() ? g_failure.pendingReason : reason ? reason : ReasonOfNumber(number);
  g_failure.pendingHost.clear();
  g_failure.pendingError = 0;
  g_failure.pendingReason.clear();
  g_failure.lastNumber = number;
  // An expected failure finds its host path only when its caller asks.
  g_failure.hostPathDue = !detail.dosPath.empty();
  // A step that goes on after a failure it expects (the marker at -1, not yet
  // looked at) expects the failures that follow as well.
  if (ExpectedFailure >= 10 || ExpectedFailure == -1) {
    ExpectedFailure = -1;
    return;
  }
  FillInHostPath();
  const int location = g_failure.callSiteLine ? g_failure.callSiteLine : static_cast<int>(where.line());
  if (g_failure.handler) g_failure.handler(number, location);
  // Without a handler (or if it returned) the program still ends here.
  std::fprintf(stderr, "davazad: %s (Zeile %d)\n", FailureDetailText(number, detail).c_str(), location);
  throw ProgramExit{exit_status::kFailure};
}

int FailureNumberOfErrno(int error) {
  using namespace failure;
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EEXIST:
    case ENOTEMPTY: return kFileExists;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case EIO: return kDeviceIo;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return kBadName;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM: return kDeviceUnavailable;
    case EBUSY: return kFileAlreadyOpen;
    default: return kPathAccess;
  }
}

std::string SystemReason(int error) {
  if (const char* reason = ReasonOfErrno(error)) return reason;
  return std::strerror(error);
}
