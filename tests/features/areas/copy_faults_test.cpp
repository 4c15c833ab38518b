// CopyFile in the real binary, headless, under faults: killed at chosen system
// calls, with the kernel's ways refused, on a full disk, and the order of flushes
// and renames that a power cut would expose.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "dos/exit_status.h"
#include "dos/own_files.h"
#include "support/headless.h"
#include "support/scratch_mount.h"
#include "tests/probo/board_files.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCopyKeys = "fb<Return><F9><Return><Esc><Esc>Q";         // F9 on SPIEL.ZIP
constexpr const char* kMoveKeys = "fb<Return> <Return><Down><Return>j<Esc>Q";  // SPIEL.ZIP to area 2

// Two areas; SPIEL.ZIP (3 MiB and a bit) in the first. The copy path is C:\COPY\,
// or drive E: on a tmpfs of copyDriveKiB when that is given.
struct Board {
  explicit Board(int copyDriveKiB = 0) {
    for (const char* d : {"PROG", "PB", "DL/SPIELE", "DL/TOOLS", "COPY"}) fs::create_directories(root / d);
    if (copyDriveKiB) copyDrive = std::make_unique<ScratchMount>(ScratchMount::kTmpfs, copyDriveKiB);
    WriteFileBytes(root / "PROG/davazad.cfg",
                   std::string(copyDrive ? "E:\\" : "C:\\COPY\\") + "\r\nBOXINFO.TXT\r\n1\r\n\r\n\r\n");
    WriteAreaTable(root / "PB/filecfg.pro", {{"Spiele", "C:\\PB\\SPIELE.BBS", "C:\\DL\\SPIELE"},
                                             {"Tools", "C:\\PB\\TOOLS.BBS", "C:\\DL\\TOOLS"}});
    WriteFileBytes(root / "PB/SPIELE.BBS", "SPIEL.ZIP Ein Spiel\r\n");
    for (std::size_t i = 0; i < (3 << 20) + 77; ++i) source += static_cast<char>(i * 31 + i / 4096);
    WriteFileBytes(root / "DL/SPIELE/SPIEL.ZIP", source);
    const timespec times[2] = {{820000000, 5}, {820000000, 5}};
    utimensat(AT_FDCWD, (root / "DL/SPIELE/SPIEL.ZIP").c_str(), times, 0);
  }
  std::string CopyFolder() const { return copyDrive ? copyDrive->Path() : root / "COPY"; }
  HeadlessRun Run(const std::string& keys, std::vector<std::string> wrapper = {}) const {
    HeadlessOptions options;
    std::string drives = "C=" + root.Path();
    if (copyDrive) drives += ";E=" + copyDrive->Path();
    // A killed run leaves its work folder; here it goes with the board.
    options.environment = {{"DAVAZAD_DRIVES", drives}, {"ZEP", "C:\\PROG"}, {"PB", "C:\\PB"}, {"TMPDIR", work.Path()}};
    options.workingDirectory = root.Path();
    options.wrapper = std::move(wrapper);
    return RunHeadless(keys, options);
  }
  TempDir root;
  TempDir work;
  std::unique_ptr<ScratchMount> copyDrive;
  std::string source;
};

// strace with faults injected (each like "fsync:signal=KILL:when=2").
std::vector<std::string> Strace(const std::vector<std::string>& injections) {
  std::vector<std::string> command = {"strace", "-f", "-qq", "-o", "/dev/null"};
  for (const std::string& injection : injections) command.insert(command.end(), {"-e", "inject=" + injection});
  return command;
}

// The names in folder that are not private copies left by a killed run.
std::vector<std::string> PublicNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    if (!OwnFileOwner(name)) names.push_back(name);
  }
  return names;
}

// True when the calls hold the expected ones in this order (others may lie between).
bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
  std::size_t next = 0;
  for (const std::string& call : calls)
    if (next < expected.size() && call == expected[next]) ++next;
  return next == expected.size();
}

TEST(CopyFaults, AKilledCopyLeavesNoTargetOrTheWholeOne) {
  struct Case {
    const char* injection;
    bool onTmpfs;      // another file system: the block copy
    bool targetWhole;  // else no target at all
  };
  // The first fsync flushes the program folder when the run's journal is made.
  for (const Case& c :
       {Case{"copy_file_range:signal=KILL:when=1", false, false}, Case{"pwrite64:signal=KILL:when=3", true, false},
        Case{"fsync:signal=KILL:when=2", false, false},  // the copy's own flush
        Case{"renameat2:signal=KILL:when=1", false, false},
        Case{"fsync:signal=KILL:when=3", false, true}}) {  // the folder's flush
    Board board(c.onTmpfs ? 16 * 1024 : 0);
    const HeadlessRun run = board.Run(kCopyKeys, Strace({c.injection}));
    EXPECT_EQ(run.status, 128 + SIGKILL) << c.injection << run.standardError;
    const std::vector<std::string> names = PublicNames(board.CopyFolder());
    if (c.targetWhole) {
      EXPECT_EQ(names, std::vector<std::string>{"SPIEL.ZIP"}) << c.injection;
      EXPECT_TRUE(ReadFileBytes(board.CopyFolder() + "/SPIEL.ZIP") == board.source) << c.injection;
    } else {
      EXPECT_TRUE(names.empty()) << c.injection;
    }
    EXPECT_TRUE(ReadFileBytes(board.root / "DL/SPIELE/SPIEL.ZIP") == board.source) << c.injection;
  }
}

TEST(CopyFaults, TheCopyGoesAnotherWayWhereTheKernelRefusesOne) {
  // An old kernel without the copy call; a file system without the rename that
  // refuses to replace, and one without links as well.
  for (const std::vector<std::string>& injections :
       std::vector<std::vector<std::string>>{{"copy_file_range:error=ENOSYS"},
                                             {"renameat2:error=EINVAL"},
                                             {"renameat2:error=EINVAL", "link:error=EPERM"}}) {
    Board board;
    const std::string injection = injections.back();
    const HeadlessRun run = board.Run(kCopyKeys, Strace(injections));
    EXPECT_EQ(run.status, 0) << injection << run.standardError;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(board.CopyFolder())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"SPIEL.ZIP"}) << injection;
    EXPECT_TRUE(ReadFileBytes(board.CopyFolder() + "/SPIEL.ZIP") == board.source) << injection;
    struct stat st {};
    stat((board.CopyFolder() + "/SPIEL.ZIP").c_str(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, 820000000) << injection;
    EXPECT_EQ(st.st_mtim.tv_nsec, 5) << injection;
  }
}

TEST(CopyFaults, AFullDiskLeavesNothingOnIt) {
  // F9 and the move both report and go on.
  {
    Board board(256);
    const HeadlessRun run = board.Run("fb<Return><F9><dump><Return><Esc><Esc>Q");
    EXPECT_NE(run.status, exit_status::kFailure) << run.standardError;
    EXPECT_FALSE(fs::exists(board.root / "PROG/davazad.err"));
    ASSERT_GE(run.dumps.size(), 1u);
    EXPECT_NE(run.dumps[0].rows[10].find("Kann das File nicht kopieren nach"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(board.CopyFolder()));
  }
  {
    Board board;
    ScratchMount small(ScratchMount::kTmpfs, 256);
    ASSERT_TRUE(small.Mounted());
    fs::remove(board.root / "DL/TOOLS");
    fs::create_directory_symlink(small.Path(), board.root / "DL/TOOLS");
    const HeadlessRun run = board.Run("fb<Return> <Return><Down><Return>j<dump><Return><Esc>Q");
    EXPECT_EQ(run.status, 0) << run.standardError;
    ASSERT_GE(run.dumps.size(), 2u);
    EXPECT_NE(run.dumps[0].rows[10].find("Kann das File nicht kopieren nach"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(small.Path()));
    EXPECT_TRUE(ReadFileBytes(board.root / "DL/SPIELE/SPIEL.ZIP") == board.source);
    EXPECT_EQ(ReadFileBytes(board.root / "PB/SPIELE.BBS"), "SPIEL.ZIP Ein Spiel\r\n");
    EXPECT_FALSE(fs::exists(board.root / "PB/TOOLS.BBS") && !fs::is_empty(board.root / "PB/TOOLS.BBS"));
  }
}

TEST(CopyFaults, AMovedFileIsOnDiskUnderItsNameBeforeTheSourceGoes) {
  // What a power cut would find: the copy flushed, renamed, the folder flushed,
  // and only then the source taken from its name (held until its list follows).
  Board board;
  const std::string log = board.work / "strace.log";
  const HeadlessRun run =
      board.Run(kMoveKeys, {"strace", "-f", "-qq", "-o", log, "-e", "trace=fsync,renameat2,unlink,utimensat"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  ASSERT_TRUE(ReadFileBytes(board.root / "DL/TOOLS/SPIEL.ZIP") == board.source);
  std::vector<std::string> calls;
  const std::string text = ReadFileBytes(log);
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    const std::size_t call = line.find(' ');
    if (line.find(board.root / "DL/TOOLS/SPIEL.ZIP") != std::string::npos)
      calls.push_back("renameat2");
    else if (line.find("renameat2(AT_FDCWD, \"" + board.root / "DL/SPIELE/SPIEL.ZIP\"") != std::string::npos)
      calls.push_back("hold");
    else if (line.find("fsync(", call) != std::string::npos)
      calls.push_back("fsync");
    else if (line.find("utimensat(", call) != std::string::npos)
      calls.push_back("time");
  }
  // The copy's time, its flush, the rename, the folder's flush, the source's hold.
  const std::vector<std::string> expected = {"time", "fsync", "renameat2", "fsync", "hold"};
  EXPECT_TRUE(InOrder(calls, expected)) << text;
}

}  // namespace
