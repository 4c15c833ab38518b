#include "features/areas/copy_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "dos/dos_drives.h"
#include "dos/dos_world.h"
#include "dos/failure.h"
#include "features/areas/find_file.h"
#include "support/headless.h"
#include "support/in_process.h"
#include "support/scratch_mount.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "terminal/script_console.h"

namespace fs = std::filesystem;

namespace {

timespec ModificationTime(const std::string& hostPath) {
  struct stat st {};
  EXPECT_EQ(stat(hostPath.c_str(), &st), 0) << hostPath;
  return st.st_mtim;
}

// Writes a file of size bytes with an old modification time of full precision.
void WriteDated(const std::string& hostPath, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  WriteFileBytes(hostPath, bytes);
  const timespec times[2] = {{800000000, 123456789}, {800000000, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, hostPath.c_str(), times, 0), 0);
}

// Bytes in use on the file system of folder, once it has settled.
std::int64_t UsedBytes(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  syncfs(fd);
  struct statvfs st {};
  fstatvfs(fd, &st);
  close(fd);
  return static_cast<std::int64_t>(st.f_blocks - st.f_bfree) * static_cast<std::int64_t>(st.f_frsize);
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The headless console with another program beside it: the first time the
// program waits for a key, the other one acts.
class ConsoleWithNeighbour final : public Console {
 public:
  ConsoleWithNeighbour(const std::string& keys, std::function<void()> neighbour)
      : keys_(MakeScriptConsole(std::get<std::vector<ScriptStep>>(ParseKeyScript(keys)), "/dev/null")),
        neighbour_(std::move(neighbour)) {}
  void Present(const CellScreen& s) override { keys_->Present(s); }
  void PresentSoon(const CellScreen& s) override { keys_->PresentSoon(s); }
  bool PresentDue() const override { return keys_->PresentDue(); }
  std::string ReadKey() override { return Neighbour(), keys_->ReadKey(); }
  std::string WaitKey(double seconds) override { return Neighbour(), keys_->WaitKey(seconds); }
  double Clock() override { return keys_->Clock(); }
  void PlayTones(const std::string& t) override { keys_->PlayTones(t); }
  void Beep() override { keys_->Beep(); }
  void Suspend() override { keys_->Suspend(); }
  void Resume() override { keys_->Resume(); }
  void ShowTopRows(const CellScreen& s, int rows) override { keys_->ShowTopRows(s, rows); }
  void Finish(int status) override { keys_->Finish(status); }
  bool Monochrome() const override { return keys_->Monochrome(); }

 private:
  void Neighbour() {
    if (neighbour_) std::exchange(neighbour_, nullptr)();
  }
  std::unique_ptr<Console> keys_;
  std::function<void()> neighbour_;
};

class CopyFileTest : public ::testing::Test {
 protected:
  DosWorld dos;  // the test's own DOS world
  void SetUp() override {
    ASSERT_FALSE(InitDriveMap(dos, ("D=" + dir.Path()).c_str()).has_value());
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "dst");
  }
  // Writes a source file with an old modification time of full precision.
  void Source(const std::string& name, std::size_t size) { WriteDated(dir / "src/" + name, size); }
  TempDir dir;
};

TEST_F(CopyFileTest, CopiesBytesAndModificationTime) {
  for (std::size_t size : {10000u, 8192u, 0u, 4096u * 300 + 5}) {
    const std::string name = "F" + std::to_string(size) + ".ZIP";
    Source(name, size);
    ASSERT_EQ(CopyFile(dos, "D:\\SRC\\" + name, "D:\\DST\\" + name), copy_result::kCopied) << size;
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
  for (const Case& c : {Case{"D:\\SRC\\NONE.ZIP", "D:\\DST\\NONE.ZIP", copy_result::kSourceMissing},
                        Case{"D:\\SRC\\.HIDDEN", "D:\\DST\\.HIDDEN", copy_result::kSourceMissing},
                        Case{"D:\\SRC\\A.ZIP", "D:\\DST\\A.ZIP", copy_result::kTargetExists},
                        Case{"D:\\SRC\\B", "D:\\DST\\.B", copy_result::kTargetExists},
                        Case{"D:\\SRC\\C", "D:\\DST\\C", copy_result::kTargetExists}})
    EXPECT_EQ(CopyFile(dos, c.source, c.target), c.result) << c.source << " -> " << c.target;
  EXPECT_EQ(ReadFileBytes(dir / "dst/" + "A.ZIP"), "old");
  EXPECT_EQ(ReadFileBytes(dir / "dst/" + ".B"), "hidden target");
  EXPECT_FALSE(fs::exists(dir / "dst/" + ".HIDDEN"));
}

TEST_F(CopyFileTest, AskCopyDateKeepsTodayOnJAndTheSourceTimeOnN) {
  Source("J.ZIP", 100);
  Source("N.ZIP", 100);
  UseScriptKeys("jn");
  ASSERT_EQ(CopyFile(dos, "D:\\SRC\\J.ZIP", "D:\\DST\\J.ZIP", CopyDate::kAskForToday), copy_result::kCopied);
  EXPECT_GT(ModificationTime(dir / "dst/" + "J.ZIP").tv_sec, 1600000000);
  ASSERT_EQ(CopyFile(dos, "D:\\SRC\\N.ZIP", "D:\\DST\\N.ZIP", CopyDate::kAskForToday), copy_result::kCopied);
  EXPECT_EQ(ModificationTime(dir / "dst/" + "N.ZIP").tv_sec, 800000000);
}

TEST_F(CopyFileTest, CopiesWholeAndDatedByEachWayTheKernelOffers) {
  // Within one file system the kernel copies, into another (a tmpfs) the blocks go
  // through the program, and XFS clones: the copy shares the source's blocks.
  ScratchMount tmpfs(ScratchMount::kTmpfs, 64 * 1024);
  ScratchMount xfs(ScratchMount::kXfs, 320);
  ASSERT_TRUE(tmpfs.Mounted());
  ASSERT_TRUE(xfs.Mounted()) << "needs mkfs.xfs (xfsprogs) and a loop device";
  ASSERT_FALSE(InitDriveMap(dos, ("D=" + dir.Path() + ";E=" + tmpfs.Path() + ";F=" + xfs.Path()).c_str()).has_value());
  const std::size_t size = (32 << 20) + 5;
  Source("BIG.BIN", size);
  WriteDated(xfs / "BIG.BIN", size);
  struct Case {
    const char* source;
    const char* target;
    std::string targetHost;
  };
  for (const Case& c : {Case{"D:\\SRC\\BIG.BIN", "D:\\DST\\BIG.BIN", dir / "dst/BIG.BIN"},
                        Case{"D:\\SRC\\BIG.BIN", "E:\\BIG.BIN", tmpfs / "BIG.BIN"},
                        Case{"F:\\BIG.BIN", "F:\\COPY.BIN", xfs / "COPY.BIN"}}) {
    const std::int64_t before = UsedBytes(xfs.Path());
    ASSERT_EQ(CopyFile(dos, c.source, c.target), copy_result::kCopied) << c.target;
    const std::int64_t grown = UsedBytes(xfs.Path()) - before;
    EXPECT_EQ(ReadFileBytes(c.targetHost), ReadFileBytes(dir / "src/BIG.BIN")) << c.target;
    EXPECT_EQ(ModificationTime(c.targetHost).tv_sec, 800000000) << c.target;
    EXPECT_EQ(ModificationTime(c.targetHost).tv_nsec, 123456789) << c.target;
    if (c.target[0] == 'F') {
      EXPECT_LT(grown, 1 << 20);
    }
  }
  EXPECT_EQ(Names(dir / "dst"), std::vector<std::string>{"BIG.BIN"});
  EXPECT_EQ(Names(tmpfs.Path()), std::vector<std::string>{"BIG.BIN"});
  EXPECT_EQ(Names(xfs.Path()), (std::vector<std::string>{"BIG.BIN", "COPY.BIN"}));
}

TEST_F(CopyFileTest, AFullDiskLeavesNeitherTheTargetNorAPrivateFile) {
  ScratchMount small(ScratchMount::kTmpfs, 256);
  ASSERT_TRUE(small.Mounted());
  ASSERT_FALSE(InitDriveMap(dos, ("D=" + dir.Path() + ";E=" + small.Path()).c_str()).has_value());
  Source("BIG.ZIP", 1 << 20);
  dos.failure.expected = 10;
  CopyFile(dos, "D:\\SRC\\BIG.ZIP", "E:\\BIG.ZIP");
  EXPECT_EQ(dos.failure.expected, -1);
  EXPECT_TRUE(Names(small.Path()).empty());
}

TEST_F(CopyFileTest, ANameTakenWhileTheDateQuestionWaitsIsNotReplaced) {
  Source("N.ZIP", 100000);
  for (const char* answer : {"j", "n"}) {
    fs::remove(dir / "dst/N.ZIP");
    InstallConsole(std::make_unique<ConsoleWithNeighbour>(answer, [&] { WriteFileBytes(dir / "dst/N.ZIP", "other"); }));
    EXPECT_EQ(CopyFile(dos, "D:\\SRC\\N.ZIP", "D:\\DST\\N.ZIP", CopyDate::kAskForToday), copy_result::kTargetExists)
        << answer;
    EXPECT_EQ(ReadFileBytes(dir / "dst/N.ZIP"), "other") << answer;
    EXPECT_EQ(Names(dir / "dst"), std::vector<std::string>{"N.ZIP"}) << answer;
  }
}

TEST_F(CopyFileTest, FindFileFindsOrdinaryFilesOnly) {
  Source("A.ZIP", 1);
  Source("B.ZIP", 1);
  Source(".H.ZIP", 1);
  FindFileSearch find;
  EXPECT_EQ(FindFile(dos, find, "D:\\SRC\\A.ZIP"), "A.ZIP");
  EXPECT_EQ(FindFile(dos, find, "D:\\SRC\\a.zip"), "A.ZIP");
  std::vector<std::string> found{FindFile(dos, find, "D:\\SRC\\*.ZIP")};
  for (std::string next = FindFile(dos, find, ""); !next.empty(); next = FindFile(dos, find, "")) found.push_back(next);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
  EXPECT_EQ(FindFile(dos, find, "D:\\SRC"), "");
  EXPECT_EQ(FindFile(dos, find, "D:\\SRC\\"), "");
  EXPECT_EQ(FindFile(dos, find, "D:\\NOWHERE\\A.ZIP"), "");
  EXPECT_EQ(FindFile(dos, find, ""), "");
}

TEST_F(CopyFileTest, ASearchGoesOnWhateverOtherSearchesFind) {
  Source("A.ZIP", 1);
  Source("B.ZIP", 1);
  FindFileSearch outer, inner;
  std::vector<std::string> found{FindFile(dos, outer, "D:\\SRC\\*.ZIP")};
  EXPECT_EQ(FindFile(dos, inner, "D:\\SRC\\A.ZIP"), "A.ZIP");
  EXPECT_EQ(FindFile(dos, inner, ""), "");
  for (std::string next = FindFile(dos, outer, ""); !next.empty(); next = FindFile(dos, outer, ""))
    found.push_back(next);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"A.ZIP", "B.ZIP"}));
}

}  // namespace
