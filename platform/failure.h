// The failure discipline. A caller that handles a failure itself sets
// ExpectedFailure to 10 or more before the operation; a failing operation then
// does nothing more, sets the marker to -1 and returns false, and the caller
// tests the marker. Every other failure goes to the failure handler that the
// program installed (the error log and the error window), which ends the program.
#pragma once

#include <cstdint>
#include <source_location>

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

extern std::int16_t ExpectedFailure;

// Handles an unanticipated failure; it must not return (it ends the program).
using FailureHandler = void (*)(int number, int location);
void SetFailureHandler(FailureHandler handler);

// Marks the program's call into the file and device operations: while it lasts, a
// failure is reported with the source line of that call (the outermost one counts),
// not with a line inside those operations.
class CallSite {
 public:
  explicit CallSite(std::source_location where);
  ~CallSite();
  CallSite(const CallSite&) = delete;
  CallSite& operator=(const CallSite&) = delete;

 private:
  bool outermost_;
};

// Reports a failure of number at the caller's source line. Returns (with the marker
// at -1) only when the failure was expected.
void Fail(int number, std::source_location where = std::source_location::current());

// The failure number of a host errno value.
int FailureNumberOfErrno(int error);
