// The working place comes back after a feature moved elsewhere.
#include "frame/working_place.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_fs.h"
#include "platform/failure.h"
#include "support/headless.h"

TEST(WorkingPlace, RestoredAfterAChangeAndCleared) {
  ASSERT_FALSE(InitDriveMap(nullptr).has_value());
  WorkingPlace place = RememberWorkingPlace();
  // Copies are needed for the comparison, since restoring empties the place it is given.
  const std::string drive = place.drive, directory = place.directory;
  ASSERT_EQ(drive.size(), 2u);
  ASSERT_EQ(directory.front(), '\\');
  {
    // The folder lives only in this block, and the restore comes before its end, so the process
    // has left it when it is removed.
    TempDir elsewhere;
    ASSERT_TRUE(ChangeDirectory(elsewhere.Path()));
    EXPECT_NE(CurrentDirectory(), directory);
    RestoreWorkingPlace(place);
  }
  EXPECT_EQ(CurrentDrive(), drive);
  EXPECT_EQ(CurrentDirectory(), directory);
  EXPECT_EQ(place.drive, "");
  EXPECT_EQ(place.directory, "");
}

TEST(WorkingPlace, AVanishedDirectoryLeavesTheProgramWhereItIs) {
  const std::filesystem::path start = std::filesystem::current_path();
  {
    TempDir base;
    ASSERT_FALSE(InitDriveMap(("C=" + base.Path()).c_str()).has_value());
    std::filesystem::create_directories(base / "GONE");
    ASSERT_TRUE(ChangeDirectory("C:\\GONE"));
    // The place is remembered while the folder exists, and the folder is removed only after moving
    // out of it, so the later change back must fail.
    WorkingPlace place = RememberWorkingPlace();
    EXPECT_EQ(place.directory, "\\GONE");
    ASSERT_TRUE(ChangeDirectory("C:\\"));
    std::filesystem::remove(base / "GONE");
    RestoreWorkingPlace(place);
    EXPECT_EQ(CurrentDirectory(), "\\");
    // The failed change leaves no failure number behind for a later operation to trip over.
    EXPECT_EQ(ExpectedFailure, 0);
    EXPECT_EQ(place.directory, "");
    // The process must leave the temporary folder before it is removed.
    std::filesystem::current_path(start);
  }
  ASSERT_FALSE(InitDriveMap(nullptr).has_value());
}
