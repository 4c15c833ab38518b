#include "dos/failure.h"

#include <gtest/gtest.h>

#include "terminal/console.h"
#include "dos/dos_drives.h"
#include "dos/dos_file.h"
#include "support/headless.h"
#include "support/in_process.h"
#include "dos/exit_status.h"

namespace {

// A real failing operation: opening a file that is not there.
bool OpenMissing(const TempDir& dir) {
  DosFile file;
  return file.Open(dir.Path() + "/missing", DosFile::kRead);
}

}  // namespace

TEST(FailureGuard, AnticipatedFailureReturnsAndTheCallersMarkerComesBack) {
  TempDir dir;
  InitDriveMap(nullptr);
  ExpectedFailure = 0;
  EXPECT_FALSE(WithFailureExpected([&] { return OpenMissing(dir); }));
  EXPECT_EQ(ExpectedFailure, 0);
  EXPECT_TRUE(WithFailureExpected([] {}));
  EXPECT_FALSE(WithFailureExpected([] { return false; }));
  EXPECT_EQ(WithFailureExpected(11, [] { return ExpectedFailure == 11; }), true);
}

TEST(FailureGuard, NestedGuardsKeepTheOuterMarker) {
  TempDir dir;
  InitDriveMap(nullptr);
  ExpectedFailure = 0;
  // An inner guard that fails does not clear the outer guard: a later failure
  // in the outer step still returns instead of ending the program.
  bool innerOk = true;
  const bool outerOk = WithFailureExpected(12, [&] {
    innerOk = WithFailureExpected([&] { return OpenMissing(dir); });
    EXPECT_EQ(ExpectedFailure, 12);
    return OpenMissing(dir);
  });
  EXPECT_FALSE(innerOk);
  EXPECT_FALSE(outerOk);
  EXPECT_EQ(ExpectedFailure, 0);

  // An outer failure that happened before the inner guard stays signalled.
  WithFailureExpected([&] {
    OpenMissing(dir);
    WithFailureExpected([] { return true; });
    EXPECT_EQ(ExpectedFailure, -1);
  });
}

TEST(FailureGuard, AFailureOutsideAnyGuardEndsTheProgram) {
  TempDir dir;
  InitDriveMap(nullptr);
  ExpectedFailure = 0;
  SetFailureHandler(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ExitStatusOf([&] { OpenMissing(dir); }), exit_status::kFailure);
  testing::internal::GetCapturedStderr();
  // A guard ended by the program's end still gives the marker back.
  EXPECT_EQ(ExitStatusOf([&] { WithFailureExpected([] { throw ProgramExit{1}; }); }), 1);
  EXPECT_EQ(ExpectedFailure, 0);
}
