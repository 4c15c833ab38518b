#include "platform/failure.h"

#include <cerrno>
#include <cstdio>

#include "platform/console.h"

// Only values from 10 up make Fail return. Once it has set -1, a second failure before the marker
// is set again counts as unexpected and ends the program.
std::int16_t ExpectedFailure = 0;

namespace {
FailureHandler g_handler = nullptr;
int g_callSiteLine = 0;
}  // namespace

CallSite::CallSite(std::source_location where) : outermost_(g_callSiteLine == 0) {
  if (outermost_) g_callSiteLine = static_cast<int>(where.line());
}

CallSite::~CallSite() {
  if (outermost_) g_callSiteLine = 0;
}

void SetFailureHandler(FailureHandler handler) { g_handler = handler; }

FailureState SaveFailureState() { return {ExpectedFailure, g_handler, g_callSiteLine}; }

void RestoreFailureState(const FailureState& state) {
  ExpectedFailure = state.expected;
  g_handler = state.handler;
  g_callSiteLine = state.callSiteLine;
}

void Fail(int number, std::source_location where) {
  if (ExpectedFailure >= 10) {
    ExpectedFailure = -1;
    return;
  }
  int location = g_callSiteLine ? g_callSiteLine : static_cast<int>(where.line());
  if (g_handler) g_handler(number, location);
  // Without a handler (or if it returned) the program still ends here.
  std::fprintf(stderr, "davazad: failure %d at line %d\n", number, location);
  throw ProgramExit{1};
}

// Several errno values share a number, and one without a case here, such as ELOOP, becomes 75.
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
