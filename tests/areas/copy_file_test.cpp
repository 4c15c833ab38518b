#include "areas/copy_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "areas/find_file.h"
#include "platform/dos_fs.h"
#include "state/program_state.h"
#include "support/headless.h"
#include "support/in_process.h"

namespace fs = std::filesystem;

namespace {

timespec ModificationTime(const std::string& hostPath) {
  struct stat st {};
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_EQ(stat(hostPath.c_str(), &st), 0) << hostPath;
  return st.st_mtim;
}

class CopyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(InitDriveMap(("D=" + dir.Path()).c_str()).has_value());
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "dst");
    State = ProgramState{};
  }
  // Writes a source file with an old modification time of full precision.
  void Source(const std::string& name, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    WriteFileBytes(dir / "src/" + name, bytes);
    const timespec times[2] = {{800000000, 123456789}, {800000000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "src/" + name).c_str(), times, 0), 0);
  }
  TempDir dir;
};

TEST_F(CopyFileTest, CopiesBytesAndModificationTime) {
  // The sizes cover an empty file, an exact multiple of 4096 (8192), and lengths with a partial
  // block at the end, such as 1228805.
  for (std::size_t size : {10000u, 8192u, 0u, 4096u * 300 + 5}) {
    const std::string name = "F" + std::to_string(size) + ".ZIP";
    Source(name, size);
    ASSERT_EQ(CopyFile("D:\\SRC\\" + name, "D:\\DST\\" + name), copy_result::kCopied) << size;
    EXPECT_EQ(ReadFileBytes(dir / "dst/" + name), ReadFileBytes(dir / "src/" + name)) << size;
    const timespec copied = ModificationTime(dir / "dst/" + name);
    EXPECT_EQ(copied.tv_sec, 800000000);
    EXPECT_EQ(copied.tv_nsec, 123456789);
  }
}

TEST_F(CopyFileTest, RefusesMissingSourcesAndExistingTargets) {
  Source("A.ZIP", 10);
  Source(".HIDDEN", 10);
  WriteFileBytes(dir / "dst/" + "A.ZIP", "old");
  WriteFileBytes(dir / "dst/" + ".B", "hidden target");
  Source("B", 5);
  fs::create_directories(dir / "dst/" + "C");
  Source("C", 5);
  struct Case {
    const char* source;
    const char* target;
    std::int16_t result;
  };
  // A hidden file is treated differently on each side: as a source it counts as missing, as a
  // target it counts as existing. A folder with the target's name, C, blocks the copy too.
  for (const Case& c : {Case{"D:\\SRC\\NONE.ZIP", "D:\\DST\\NONE.ZIP", copy_result::kSourceMissing},
                        Case{"D:\\SRC\\.HIDDEN", "D:\\DST\\.HIDDEN", copy_result::kSourceMissing},
                        Case{"D:\\SRC\\A.ZIP", "D:\\DST\\A.ZIP", copy_result::kTargetExists},
                        Case{"D:\\SRC\\B", "D:\\DST\\.B", copy_result::kTargetExists},
                        Case{"D:\\SRC\\C", "D:\\DST\\C", copy_result::kTargetExists}})
    EXPECT_EQ(CopyFile(c.source, c.target), c.result) << c.source << " -> " << c.target;
  // The refused copies must also have left the earlier contents untouched.
  EXPECT_EQ(ReadFileBytes(dir / "dst/" + "A.ZIP"), "old");
  EXPECT_EQ(ReadFileBytes(dir / "dst/" + ".B"), "hidden target");
  EXPECT_FALSE(fs::exists(dir / "dst/" + ".HIDDEN"));
}

TEST_F(CopyFileTest, AskCopyDateKeepsTodayOnJAndTheSourceTimeOnN) {
  Source("J.ZIP", 100);
  Source("N.ZIP", 100);
  State.AskCopyDate = 1;
  // One key per copy: j answers the question for J.ZIP, n the one for N.ZIP.
  UseScriptKeys("jn");
  ASSERT_EQ(CopyFile("D:\\SRC\\J.ZIP", "D:\\DST\\J.ZIP"), copy_result::kCopied);
  // The source time is 800000000, in 1995; anything above 1600000000, in 2020, can only be the
  // time of copying.
  EXPECT_GT(ModificationTime(dir / "dst/" + "J.ZIP").tv_sec, 1600000000);
  ASSERT_EQ(CopyFile("D:\\SRC\\N.ZIP", "D:\\DST\\N.ZIP"), copy_result::kCopied);
  EXPECT_EQ(ModificationTime(dir / "dst/" + "N.ZIP").tv_sec, 800000000);
}

TEST_F(CopyFileTest, FindFileFindsOrdinaryFilesOnly) {
  Source("A.ZIP", 1);
  Source("B.ZIP", 1);
  Source(".H.ZIP", 1);
  EXPECT_EQ(FindFile("D:\\SRC\\A.ZIP"), "A.ZIP");
  // The result is the name as stored on disk, not as it was asked for.
  EXPECT_EQ(FindFile("D:\\SRC\\a.zip"), "A.ZIP");
  std::vector<std::string> found{FindFile("D:\\SRC\\*.ZIP")};
  // An empty argument continues the search begun with the pattern, and an empty result ends it.
  // The search position is kept between calls, so no other FindFile call may come in between.
  for (std::string next = FindFile(""); !next.empty(); next = FindFile("")) found.push_back(next);
  std::sort(found.begin(), found.end());
  // .H.ZIP would also fit the pattern but is hidden, so it must not appear.
  EXPECT_EQ(found, (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
  // A folder is not an ordinary file, with or without the closing backslash, and a missing folder
  // gives the same empty result rather than a failure.
  EXPECT_EQ(FindFile("D:\\SRC"), "");
  EXPECT_EQ(FindFile("D:\\SRC\\"), "");
  EXPECT_EQ(FindFile("D:\\NOWHERE\\A.ZIP"), "");
}

}  // namespace
