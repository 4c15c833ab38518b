// The working place comes back after a feature moved elsewhere.
#include "dos/working_place.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dos/dos_drives.h"
#include "dos/dos_world.h"
#include "dos/failure.h"
#include "support/headless.h"

namespace {

// Drive C: on a fresh folder with the directories BBS\FILES and GONE, current
// directory \BBS\FILES; the host's working directory and drive map come back after.
class WorkingPlaceTest : public ::testing::Test {
 protected:
  DosWorld dos;  // the test's own DOS world
  void SetUp() override {
    start_ = std::filesystem::current_path();
    ASSERT_FALSE(InitDriveMap(dos, ("C=" + base_.Path()).c_str()).has_value());
    std::filesystem::create_directories(base_ / "BBS/FILES");
    std::filesystem::create_directories(base_ / "GONE");
    ASSERT_TRUE(ChangeDirectory(dos, "C:\\BBS\\FILES"));
  }
  void TearDown() override {
    std::filesystem::current_path(start_);
    ASSERT_FALSE(InitDriveMap(dos, nullptr).has_value());
  }
  TempDir base_;
  std::filesystem::path start_;
};

TEST_F(WorkingPlaceTest, RestoredAfterAChangeAndCleared) {
  WorkingPlace place = RememberWorkingPlace(dos);
  EXPECT_EQ(place.drive, "C:");
  EXPECT_EQ(place.directory, "\\BBS\\FILES");
  ASSERT_TRUE(ChangeDirectory(dos, "C:\\GONE"));
  RestoreWorkingPlace(dos, place);
  EXPECT_EQ(CurrentDrive(dos), "C:");
  EXPECT_EQ(CurrentDirectory(dos), "\\BBS\\FILES");
  EXPECT_EQ(place.drive, "");
  EXPECT_EQ(place.directory, "");
}

TEST_F(WorkingPlaceTest, AVanishedDirectoryLeavesTheProgramWhereItIs) {
  ASSERT_TRUE(ChangeDirectory(dos, "C:\\GONE"));
  WorkingPlace place = RememberWorkingPlace(dos);
  ASSERT_TRUE(ChangeDirectory(dos, "C:\\"));
  std::filesystem::remove(base_ / "GONE");
  RestoreWorkingPlace(dos, place);
  EXPECT_EQ(CurrentDirectory(dos), "\\");
  EXPECT_EQ(dos.failure.expected, 0);
  EXPECT_EQ(place.directory, "");
}

}  // namespace
