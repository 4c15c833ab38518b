#include "dos/failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "dos/cp437.h"
#include "dos/dos_paths.h"
#include "dos/dos_world.h"
#include "dos/exit_status.h"
#include "dos/program_exit.h"

namespace {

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

CallSite::CallSite(DosWorld& dos, std::source_location where, const char* operation, const std::string& dosPath)
    : state_(dos.failure), outermost_(state_.callSiteLine == 0) {
  if (!outermost_) return;
  state_.callSiteLine = static_cast<int>(where.line());
  state_.operation = operation;
  state_.dosPath = dosPath;
}

CallSite::~CallSite() {
  if (!outermost_) return;
  state_.callSiteLine = 0;
  state_.operation.clear();
  state_.dosPath.clear();
}

ExpectedFailureScope::ExpectedFailureScope(DosWorld& dos, std::int16_t marker)
    : state_(dos.failure), saved_(state_.expected) {
  state_.expected = marker;
}

ExpectedFailureScope::~ExpectedFailureScope() { state_.expected = saved_; }

bool ExpectedFailureScope::Failed() const { return state_.expected == -1; }

bool ExpectedFailureScope::Failed(const DosWorld& dos) { return dos.failure.expected == -1; }

void NoteHostFailure(DosWorld& dos, const std::string& hostPath, int error) {
  dos.failure.pendingHost = hostPath;
  dos.failure.pendingError = error;
}

void NoteFailureReason(DosWorld& dos, const std::string& reason) { dos.failure.pendingReason = reason; }

void NameFailingStep(DosWorld& dos, const char* operation) { dos.failure.step = operation; }

namespace {

// The host path of the DOS path the caller named (not that of a private new file
// beside it); the failing host path where there is no DOS path.
void FillInHostPath(DosWorld& dos) {
  FailureState& state = dos.failure;
  if (!state.hostPathDue) return;
  state.hostPathDue = false;
  if (auto host = HostPath(dos, state.last.dosPath)) state.last.hostPath = *host;
}

}  // namespace

const FailureDetail& LastFailureDetail(DosWorld& dos) {
  FillInHostPath(dos);
  return dos.failure.last;
}

int LastFailureNumber(const DosWorld& dos) { return dos.failure.lastNumber; }

void RestoreFailureDetail(DosWorld& dos, const FailureDetail& detail) {
  dos.failure.last = detail;
  dos.failure.hostPathDue = false;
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

void Fail(DosWorld& dos, int number, std::source_location where) {
  FailureState& state = dos.failure;
  // The detail is kept for an expected failure as well, so that its caller can
  // say what failed and why.
  FailureDetail& detail = state.last;
  detail.operation = state.step.empty() ? state.operation : state.step;
  state.step.clear();
  detail.dosPath = state.dosPath;
  detail.hostPath = detail.dosPath.empty() ? state.pendingHost : std::string();
  const char* reason = state.pendingError ? ReasonOfErrno(state.pendingError) : nullptr;
  detail.reason = !state.pendingReason.empty() ? state.pendingReason : reason ? reason : ReasonOfNumber(number);
  state.pendingHost.clear();
  state.pendingError = 0;
  state.pendingReason.clear();
  state.lastNumber = number;
  // An expected failure finds its host path only when its caller asks.
  state.hostPathDue = !detail.dosPath.empty();
  // A step that goes on after a failure it expects (the marker at -1, not yet
  // looked at) expects the failures that follow as well.
  if (state.expected >= 10 || state.expected == -1) {
    state.expected = -1;
    return;
  }
  FillInHostPath(dos);
  const int location = state.callSiteLine ? state.callSiteLine : static_cast<int>(where.line());
  if (state.handler) state.handler(number, location);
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
