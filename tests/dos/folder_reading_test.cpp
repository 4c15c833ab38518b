#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "dos/dos_folder_files.h"
#include "dos/own_files.h"
#include "tests/dos/dos_fs_support.h"

using FolderReadingTest = MappedDrive;

namespace {

std::vector<std::pair<std::string, std::string>> Named(const std::vector<FolderFile>& files) {
  std::vector<std::pair<std::string, std::string>> named;
  for (const FolderFile& file : files) named.emplace_back(file.hostName, file.dosName);
  return named;
}

}  // namespace

// One reading tells the own files, and once those of gone runs are removed it
// names the rest exactly as a reading of the folder without them does.
TEST_F(FolderReadingTest, OwnFilesClearedFromAReadingLeaveItAsAFreshOne) {
  const std::string gone = std::to_string(GonePid()), alive = std::to_string(::getpid());
  MakeDir("DL/.davazad-pack-" + gone + "-FFFFFF");
  for (const std::string& name :
       std::vector<std::string>{"Langer Name.zip", "langer name 2.zip", "A.ZIP", ".davazad-copy-" + gone + "-AAAAAA",
                                ".davazad-new-" + alive + "-BBBBBB", ".davazad-copy-x-CCCCCC"})
    Make("DL/" + name);

  auto reading = ReadFolder(dos, "C:\\DL");
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->hostFolder, Host("DL"));
  EXPECT_EQ(reading->ownFiles,
            (std::vector<std::string>{".davazad-copy-" + gone + "-AAAAAA", ".davazad-new-" + alive + "-BBBBBB",
                                      ".davazad-pack-" + gone + "-FFFFFF"}));
  LeftoversRemoved removed;
  const auto cleared = RemoveDeadOwnFilesNamed(reading->hostFolder, reading->ownFiles, {}, removed);
  EXPECT_EQ(cleared,
            (std::vector<std::string>{".davazad-copy-" + gone + "-AAAAAA", ".davazad-pack-" + gone + "-FFFFFF"}));
  ForgetEntries(*reading, cleared);
  NameFolderFiles(*reading);
  EXPECT_EQ(reading->ownFiles, std::vector<std::string>{".davazad-new-" + alive + "-BBBBBB"});
  EXPECT_EQ(Named(reading->files), Named(*FilesInFolder(dos, "C:\\DL")));
  EXPECT_EQ(reading->files.size(), 5U);
  EXPECT_FALSE(ReadFolder(dos, "C:\\DL\\A.ZIP").has_value());
  EXPECT_FALSE(ReadFolder(dos, "C:\\NIRGENDS").has_value());
}
