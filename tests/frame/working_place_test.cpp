// The working place comes back after a feature moved elsewhere.
#include "frame/working_place.h"

#include <gtest/gtest.h>

#include "platform/dos_fs.h"
#include "support/headless.h"

TEST(WorkingPlace, RestoredAfterAChangeAndCleared) {
  ASSERT_FALSE(InitDriveMap(nullptr).has_value());
  WorkingPlace place = RememberWorkingPlace();
  const std::string drive = place.drive, directory = place.directory;
  ASSERT_EQ(drive.size(), 2u);
  ASSERT_EQ(directory.front(), '\\');
  {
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
