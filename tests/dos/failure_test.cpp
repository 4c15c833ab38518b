#include "dos/failure.h"

#include <gtest/gtest.h>

#include "dos/dos_drives.h"
#include "dos/dos_file.h"
#include "dos/dos_world.h"
#include "dos/exit_status.h"
#include "support/headless.h"
#include "support/in_process.h"
#include "terminal/console.h"

namespace {

// A real failing operation: opening a file that is not there.
bool OpenMissing(DosWorld& dos, const TempDir& dir) {
  DosFile file;
  return file.Open(dos, dir.Path() + "/missing", DosFile::kRead);
}

}  // namespace

TEST(FailureGuard, AnticipatedFailureReturnsAndTheCallersMarkerComesBack) {
  DosWorld dos;
  TempDir dir;
  InitDriveMap(dos, nullptr);
  EXPECT_FALSE(WithFailureExpected(dos, [&] { return OpenMissing(dos, dir); }));
  EXPECT_EQ(dos.failure.expected, 0);
  EXPECT_TRUE(WithFailureExpected(dos, [] {}));
  EXPECT_FALSE(WithFailureExpected(dos, [] { return false; }));
  EXPECT_EQ(WithFailureExpected(dos, 11, [&] { return dos.failure.expected == 11; }), true);
}

TEST(FailureGuard, NestedGuardsKeepTheOuterMarker) {
  DosWorld dos;
  TempDir dir;
  InitDriveMap(dos, nullptr);
  // An inner guard that fails does not clear the outer guard: a later failure
  // in the outer step still returns instead of ending the program.
  bool innerOk = true;
  const bool outerOk = WithFailureExpected(dos, 12, [&] {
    innerOk = WithFailureExpected(dos, [&] { return OpenMissing(dos, dir); });
    EXPECT_EQ(dos.failure.expected, 12);
    return OpenMissing(dos, dir);
  });
  EXPECT_FALSE(innerOk);
  EXPECT_FALSE(outerOk);
  EXPECT_EQ(dos.failure.expected, 0);

  // An outer failure that happened before the inner guard stays signalled.
  WithFailureExpected(dos, [&] {
    OpenMissing(dos, dir);
    WithFailureExpected(dos, [] { return true; });
    EXPECT_EQ(dos.failure.expected, -1);
  });
}

TEST(FailureGuard, AFailureOutsideAnyGuardEndsTheProgram) {
  DosWorld dos;
  TempDir dir;
  InitDriveMap(dos, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ExitStatusOf([&] { OpenMissing(dos, dir); }), exit_status::kFailure);
  testing::internal::GetCapturedStderr();
  // A guard ended by the program's end still gives the marker back.
  EXPECT_EQ(ExitStatusOf([&] { WithFailureExpected(dos, [] { throw ProgramExit{1}; }); }), 1);
  EXPECT_EQ(dos.failure.expected, 0);
}

TEST(FailureGuard, EachWorldKeepsItsOwnMarker) {
  DosWorld guarded, unguarded;
  TempDir dir;
  InitDriveMap(guarded, nullptr);
  InitDriveMap(unguarded, nullptr);
  WithFailureExpected(guarded, [&] {
    // Expected in one world, a failure in the other still ends the program.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ExitStatusOf([&] { OpenMissing(unguarded, dir); }), exit_status::kFailure);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(guarded.failure.expected, 10);
    EXPECT_FALSE(OpenMissing(guarded, dir));
    EXPECT_EQ(guarded.failure.expected, -1);
    EXPECT_EQ(unguarded.failure.expected, 0);
  });
}
