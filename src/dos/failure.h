// The failure discipline. A caller that handles a failure itself sets the DOS
// world's failure marker to 10 or more before the operation (WithFailureExpected);
// a failing operation then does nothing more, sets the marker to -1 and returns
// false, and the caller tests the marker (a further failure before it does is
// expected as well: the marker stays -1). Every other failure goes to the failure
// handler that the program installed (the error log and the error window), which
// ends the program.
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <type_traits>

// Failure numbers of file and device operations.
namespace failure {
inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kReadPastEnd = 62;
inline constexpr int kBadName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kAccessDenied = 70;
inline constexpr int kDriveNotReady = 71;
inline constexpr int kDamagedMedium = 72;
inline constexpr int kPathAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace failure

struct DosWorld;

// Handles an unanticipated failure; it must not return (it ends the program).
using FailureHandler = std::function<void(int number, int location)>;

// What an administrator needs to act on the last failure: the operation, the
// DOS path and the host path it worked on, and the system's reason (German).
struct FailureDetail {
  std::string operation;  // "Schreiben", "Öffnen", ... (UTF-8)
  std::string dosPath;    // CP437
  std::string hostPath;   // as on the host; empty when no drive holds the path
  std::string reason;     // UTF-8
};
// "Fehler 61 beim Schreiben von C:\X (/srv/x): kein Platz mehr auf dem Datenträger"
// in UTF-8, for a line on standard error.
std::string FailureDetailText(int number, const FailureDetail& detail);
// The detail of the failure being reported (or the last one, an expected one too).
const FailureDetail& LastFailureDetail(DosWorld& dos);
// The number of the last failure (0: none yet).
int LastFailureNumber(const DosWorld& dos);
// Puts back a detail taken before (a failure handled on the way, by cleaning
// up after the one to be reported, must not take its place).
void RestoreFailureDetail(DosWorld& dos, const FailureDetail& detail);

// The failure discipline of one DOS world: the marker (10 or more: failures are
// expected; -1: one happened), the handler of the failures nobody expects, the
// program's call in progress and the detail of the failure being reported.
struct FailureState {
  std::int16_t expected = 0;
  FailureHandler handler;
  int callSiteLine = 0;   // 0: no call of the program's in progress
  std::string operation;  // the call's operation and DOS path
  std::string dosPath;
  std::string pendingHost;  // the host path and errno of the failure about to be reported
  int pendingError = 0;
  std::string pendingReason;  // its reason where the system's would mislead
  FailureDetail last;         // the failure being reported (or the last one, an expected one too)
  int lastNumber = 0;
  bool hostPathDue = false;  // last.hostPath is still to be found for last.dosPath
  std::string step;          // the step named for the next report, if any
};

// Notes the host path and the errno value of the failure about to be reported.
void NoteHostFailure(DosWorld& dos, const std::string& hostPath, int error);
// Notes the reason (UTF-8) of the failure about to be reported where the system's
// reason would mislead: a drive whose folder is missing is no drive "not ready".
void NoteFailureReason(DosWorld& dos, const std::string& reason);

// Sets the marker for as long as it lives and then puts back the caller's, so
// that guards nest: an inner failure never clears an outer guard's marker.
class ExpectedFailureScope {
 public:
  explicit ExpectedFailureScope(DosWorld& dos, std::int16_t marker = 10);
  ~ExpectedFailureScope();
  ExpectedFailureScope(const ExpectedFailureScope&) = delete;
  ExpectedFailureScope& operator=(const ExpectedFailureScope&) = delete;
  // True when an operation failed since the scope began.
  bool Failed() const;
  // The same for the scope in force in dos, wherever it began.
  static bool Failed(const DosWorld& dos);

 private:
  FailureState& state_;
  std::int16_t saved_;
};

// Runs step with failures anticipated (marker 10 or more, 10 by default): a failing operation in
// it returns instead of ending the program. True when nothing failed and step, if
// it returns a value, returned true.
template <typename Step>
bool WithFailureExpected(DosWorld& dos, std::int16_t marker, Step&& step) {
  ExpectedFailureScope scope(dos, marker);
  bool ok = true;
  if constexpr (std::is_void_v<decltype(step())>)
    step();
  else
    ok = static_cast<bool>(step());
  return ok && !scope.Failed();
}

template <typename Step>
bool WithFailureExpected(DosWorld& dos, Step&& step) {
  return WithFailureExpected(dos, 10, step);
}

// Marks the program's call into the file and device operations: while it lasts, a
// failure is reported with the source line of that call (the outermost one counts),
// not with a line inside those operations, and with the operation's name (UTF-8)
// and the DOS path it works on.
class CallSite {
 public:
  CallSite(DosWorld& dos, std::source_location where, const char* operation = "", const std::string& dosPath = "");
  ~CallSite();
  CallSite(const CallSite&) = delete;
  CallSite& operator=(const CallSite&) = delete;

 private:
  FailureState& state_;
  bool outermost_;
};

// Names the step that the failure reported next is about, in place of the call
// site's operation, where that name would misstate what failed (a flush after a
// replacement, say). The report clears it.
void NameFailingStep(DosWorld& dos, const char* operation);

// Reports a failure of number at the caller's source line. Returns (with the marker
// at -1) only when the failure was expected.
void Fail(DosWorld& dos, int number, std::source_location where = std::source_location::current());

// The failure number of a host errno value.
int FailureNumberOfErrno(int error);

// The system's reason for a host errno value, in the program's language (UTF-8).
std::string SystemReason(int error);
