// One run of the program per board: a second run says so in one line and ends;
// the lock goes with the first run, also when it is killed; a lock that cannot
// be made or taken ends every run before it changes anything.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <thread>

#include "dos/exit_status.h"
#include "dos/run_journal.h"
#include "support/headless.h"
#include "support/scratch_mount.h"
#include "support/test_board.h"
#include "tests/probo/board_files.h"

TEST(BoardLock, ASecondRunEndsAndAKilledRunLeavesTheBoardFree) {
  TestBoard board;
  TempDir scratch;
  // The first run sits in its shell (Exit, D^os), which tells its parent's number.
  const std::string shell = scratch / "shell";
  const std::string marker = scratch / "pid";
  WriteFileBytes(shell, "#!/bin/sh\necho $$ >" + marker + ".shell; echo $PPID >" + marker + ".tmp && mv " + marker +
                            ".tmp " + marker + "\nexec sleep 60\n");
  std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
  HeadlessOptions first = board.Options();
  first.environment["SHELL"] = shell;
  HeadlessRun firstRun;
  std::thread running([&] { firstRun = RunHeadless("eo", first); });
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(std::filesystem::exists(marker));

  HeadlessRun second = RunHeadless("<Esc>q", board.Options());
  EXPECT_EQ(second.status, exit_status::kBusy);
  EXPECT_EQ(second.standardError.find("davazad: das Board wird schon von einem anderen davazad bearbeitet (Prozess " +
                                      std::to_string(std::stoi(ReadFileBytes(marker))) + "); Sperrdatei "),
            0u)
      << second.standardError;
  EXPECT_EQ(std::count(second.standardError.begin(), second.standardError.end(), '\n'), 1);

  ::kill(std::stoi(ReadFileBytes(marker)), SIGKILL);
  running.join();
  ::kill(std::stoi(ReadFileBytes(marker + ".shell")), SIGKILL);
  EXPECT_EQ(firstRun.status, 128 + SIGKILL);
  HeadlessRun third = RunHeadless("", board.Options());
  EXPECT_EQ(third.status, 3) << third.standardError;
}

TEST(BoardLock, AStartClearsWhatAKilledRunLeftBehind) {
  TestBoard board;
  TempDir tmp;
  // A gone run: its journal beside the lock names a download folder where it
  // left a copy under way, the Probo directory where it left a new table, an
  // extracted description in the program directory and its work folder.
  const std::string area = board.root / "DL";
  std::filesystem::create_directory(area);
  const std::string work = tmp / "davazad-999999999-Ab12Cd";
  std::filesystem::create_directory(work);
  WriteFileBytes(board.prog + "/" + kJournalName, JournalText({RunRecord({999999999, "boot"}),
                                                               {"work", {work}},
                                                               {"place", {area}},
                                                               {"place", {board.pb}},
                                                               {"fixed", {board.prog + "/file_id.diz"}}}));
  const std::string leftovers[] = {area + "/.davazad-copy-999999999-AAAAAA",
                                   board.pb + "/.davazad-new-999999999-BBBBBB", board.prog + "/FILE_ID.DIZ",
                                   board.prog + "/" + kJournalName};
  for (const auto& path : leftovers)
    if (!std::filesystem::exists(path)) WriteFileBytes(path, "x");
  WriteFileBytes(area + "/SPIEL.ZIP", "spiel");
  // An area's folder that the journal does not name, with a file planted under
  // an own name of a gone run: a start with a journal clears every area's folder.
  const std::string other = board.root / "DL2";
  std::filesystem::create_directory(other);
  WriteAreaTable(board.pb + "/filecfg.pro", {{"Andere", "C:\\PB\\ANDERE.BBS", "C:\\DL2"}});
  const std::string planted = other + "/.davazad-new-999999998-PPPPPP";
  WriteFileBytes(planted, "x");
  HeadlessOptions options = board.Options();
  options.environment["TMPDIR"] = tmp.Path();
  HeadlessRun run = RunHeadless("", options);
  EXPECT_EQ(run.status, 3) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  for (const auto& path : leftovers) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  EXPECT_FALSE(std::filesystem::exists(planted));
  EXPECT_FALSE(std::filesystem::exists(work));
  EXPECT_EQ(ReadFileBytes(area + "/SPIEL.ZIP"), "spiel");

  // Without a journal a start reads no folder: a planted file waits for check.
  WriteFileBytes(planted, "x");
  run = RunHeadless("", options);
  EXPECT_EQ(run.status, 3) << run.standardError;
  EXPECT_TRUE(std::filesystem::exists(planted));
}

namespace {

// A way the lock cannot be made or taken, and the reason the line must give.
struct LockFault {
  const char* name;
  bool needsRoot;
  // Prepares the board and the run; the run's wrapper comes from here.
  std::function<void(TestBoard&, HeadlessOptions&)> arrange;
  std::string reason;  // after "davazad: die Sperrdatei PATH "
};

// Runs as root without the rights that pass by file permissions, so that a
// folder or file the user may not write stays unwritten.
std::vector<std::string> WithoutOverride() {
  if (::geteuid() != 0) return {};
  return {"setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner", "--"};
}

// strace refusing the first call of the lock file with error.
std::vector<std::string> Refusing(const TestBoard& board, const std::string& call, const std::string& error) {
  return {"strace",
          "-f",
          "-qq",
          "-o",
          "/dev/null",
          "-P",
          board.prog + "/davazad.lck",
          "-e",
          "trace=" + call,
          "-e",
          "inject=" + call + ":error=" + error + ":when=1"};
}

const LockFault kLockFaults[] = {
    {"MissingProgramFolder", false, [](TestBoard& board, HeadlessOptions&) { std::filesystem::remove_all(board.prog); },
     "lässt sich nicht anlegen: der Ordner PROG ist nicht vorhanden"},
    {"FileOfAnotherUser", true,
     [](TestBoard& board, HeadlessOptions& options) {
       WriteFileBytes(board.prog + "/davazad.lck", "4711\n");
       ASSERT_EQ(::chown((board.prog + "/davazad.lck").c_str(), 65534, 65534), 0);
       std::filesystem::permissions(board.prog + "/davazad.lck",
                                    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
       options.wrapper = WithoutOverride();
     },
     "lässt sich nicht öffnen: keine Zugriffsrechte"},
    {"NoPermissionInTheFolder", false,
     [](TestBoard& board, HeadlessOptions& options) {
       std::filesystem::permissions(board.prog,
                                    std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
       options.wrapper = WithoutOverride();
     },
     "lässt sich nicht anlegen: keine Zugriffsrechte"},
    {"FullDisk", true,
     [](TestBoard& board, HeadlessOptions& options) { options.wrapper = Refusing(board, "openat", "ENOSPC"); },
     "lässt sich nicht anlegen: kein Platz mehr auf dem Datenträger"},
    {"ReadOnlyDisk", true,
     [](TestBoard& board, HeadlessOptions& options) { options.wrapper = Refusing(board, "openat", "EROFS"); },
     "lässt sich nicht anlegen: der Datenträger ist schreibgeschützt"},
    {"NoLocksOnTheFileSystem", true,
     [](TestBoard& board, HeadlessOptions& options) { options.wrapper = Refusing(board, "flock", "ENOLCK"); },
     "lässt sich nicht sperren: das Dateisystem kann die Datei nicht sperren"},
};

void PrintTo(const LockFault& fault, std::ostream* out) { *out << fault.name; }

class LockFaults : public ::testing::TestWithParam<LockFault> {};

// Neither the program nor a command without a screen works unlocked: one line
// names the lock file and why, the run ends with the failure status before anything is
// drawn or done.
TEST_P(LockFaults, NothingRunsUnlocked) {
  const LockFault& fault = GetParam();
  if (fault.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root";
  for (const bool batch : {false, true}) {
    TestBoard board;
    WriteFileBytes(board.pb + "/filecfg.pro", "");
    HeadlessOptions options = board.Options(batch ? std::vector<std::string>{"check"} : std::vector<std::string>{});
    fault.arrange(board, options);
    const std::string reason = std::regex_replace(fault.reason, std::regex("PROG"), board.prog);
    const HeadlessRun run = RunHeadless("<dump>ds<F10>Q", options);
    EXPECT_EQ(run.status, exit_status::kFailure) << fault.name << batch;
    EXPECT_EQ(run.standardError, "davazad: die Sperrdatei " + board.prog + "/davazad.lck " + reason +
                                     "; ohne Sperre wird nicht gearbeitet\n")
        << fault.name << batch;
    EXPECT_EQ(run.standardOutput, "") << fault.name << batch;
    EXPECT_TRUE(run.dumps.empty()) << fault.name << batch;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, LockFaults, ::testing::ValuesIn(kLockFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardLock, AReadOnlyProgramFolderWithoutALockFileIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  TestBoard board;
  ReadOnlyBind readOnly(board.prog);
  ASSERT_TRUE(readOnly.ReadOnly());
  const HeadlessRun run = RunHeadless("<dump>Q", board.Options());
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_EQ(run.standardError, "davazad: die Sperrdatei " + board.prog +
                                   "/davazad.lck lässt sich nicht anlegen: der Datenträger ist schreibgeschützt; "
                                   "ohne Sperre wird nicht gearbeitet\n");
  EXPECT_TRUE(run.dumps.empty());
}

TEST(BoardLock, ALockFileThatCanOnlyBeReadStillLocks) {
  // A board on a read-only medium with its lock file there: the lock is the
  // system's, so a second run is kept out as before.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  TestBoard board;
  WriteFileBytes(board.prog + "/davazad.lck", "");
  ReadOnlyBind readOnly(board.prog);
  ASSERT_TRUE(readOnly.ReadOnly());
  const int held = ::open((board.prog + "/davazad.lck").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  const HeadlessRun free = RunHeadless("Q", board.Options());
  EXPECT_EQ(free.status, 0) << free.standardError;
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const HeadlessRun second = RunHeadless("Q", board.Options());
  EXPECT_EQ(second.status, exit_status::kBusy);
  EXPECT_NE(second.standardError.find("wird schon von einem anderen davazad bearbeitet"), std::string::npos)
      << second.standardError;
  ::close(held);
}

}  // namespace
