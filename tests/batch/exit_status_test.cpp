// Every class of exit status, with the commands run the way cron runs them: no
// terminal, no HOME, no LANG, the board named by the environment alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "dos/exit_status.h"
#include "faults/syscall_points.h"
#include "support/cron_run.h"
#include "support/scratch_mount.h"
#include "support/test_board.h"
#include "tests/probo/board_files.h"
#include "tools/fixture/records.h"

namespace fs = std::filesystem;

namespace {

// Two areas with one listed file each, every file in its place.
void WriteCleanBoard(const TestBoard& board) {
  std::vector<TestArea> areas;
  for (const std::string n : {"1", "2"}) {
    areas.push_back({"Area " + n, "C:\\PB\\A" + n + ".BBS", "C:\\FILES\\A" + n});
    fs::create_directories(board.root / ("FILES/A" + n));
    WriteFileBytes(board.root / ("FILES/A" + n + "/F" + n + ".ZIP"), "x");
    WriteFileBytes(board.pb + "/A" + n + ".BBS", fixture::CrLfLines({fixture::FileLine("F" + n + ".ZIP", "Datei")}));
  }
  WriteAreaTable(board.pb + "/filecfg.pro", areas);
}

// The board as a crontab line names it: host paths, the drive map.
std::map<std::string, std::string> CronEnvironment(const TestBoard& board) {
  return {{"PB", board.pb}, {"ZEP", board.prog}, {"DAVAZAD_DRIVES", "C=" + board.root.Path()}};
}

// The lock of the board held by another process for the object's life.
class HeldLock {
 public:
  explicit HeldLock(const TestBoard& board)
      : fd_(::open((board.prog + "/davazad.lck").c_str(), O_RDWR | O_CREAT, 0644)) {
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(ExitStatus, EachClassUnderCron) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string errorStart;  // "" = nothing on standard error
    // Sets up the case; what it returns lives until the run is over.
    std::function<std::shared_ptr<void>(const TestBoard&)> prepare = [](const TestBoard&) { return nullptr; };
  } cases[] = {
      {"done", {"check"}, exit_status::kDone, ""},
      {"findings",
       {"check", "--quiet"},
       exit_status::kFindings,
       "",
       [](const TestBoard& b) {
         WriteFileBytes(b.root / "FILES/A2/NEU.ZIP", "x");
         return nullptr;
       }},
      {"unknown option", {"check", "--schnell"}, exit_status::kUsage, "davazad check: unbekannte Option --schnell"},
      {"no such area", {"export", "9"}, exit_status::kUsage, "davazad export: Area 9 gibt es nicht (1 bis 2)"},
      {"a table that cannot be written",
       {"sort", "files"},
       exit_status::kFailure,
       "davazad: Fehler 70 beim Anlegen der neuen Fassung von C:\\PB\\filecfg.pro (",
       [](const TestBoard& b) {
         auto readOnly = std::make_shared<ReadOnlyBind>(b.pb);
         EXPECT_TRUE(readOnly->ReadOnly());
         return readOnly;
       }},
      {"another run holds the board",
       {"sort", "files"},
       exit_status::kBusy,
       "davazad: das Board wird schon von einem anderen davazad bearbeitet",
       [](const TestBoard& b) {
         auto lock = std::make_shared<HeldLock>(b);
         EXPECT_TRUE(lock->Held());
         return lock;
       }},
      // cron mails what a quiet run prints: a busy board is said by the status alone.
      {"another run holds the board, quiet",
       {"check", "--quiet"},
       exit_status::kBusy,
       "",
       [](const TestBoard& b) { return std::make_shared<HeldLock>(b); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    WriteCleanBoard(board);
    const std::string tableBefore = ReadFileBytes(board.pb + "/filecfg.pro");
    CronRun run;
    {
      const std::shared_ptr<void> held = c.prepare(board);
      run = RunAsCron(c.arguments, CronEnvironment(board), board.root.Path());
    }
    EXPECT_EQ(run.status, c.status) << run.standardError << run.standardOutput;
    if (c.errorStart.empty()) {
      EXPECT_EQ(run.standardError, "");
    } else {
      EXPECT_EQ(run.standardError.rfind(c.errorStart, 0), 0u) << run.standardError;
      EXPECT_EQ(Lines(run.standardError), 1) << run.standardError;
    }
    if (c.status != exit_status::kDone && c.status != exit_status::kFindings) {
      EXPECT_EQ(ReadFileBytes(board.pb + "/filecfg.pro"), tableBefore);
    }
  }
}

// Another program cuts the area table short while the sort has it mapped (the run
// held right after the mapping): the read fails, so the run ends with the failure
// status and one line, and nothing was replaced or backed up.
TEST(ExitStatus, ATableCutShortDuringASortIsAFailure) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for strace";
  TestBoard board;
  WriteCleanBoard(board);
  const std::string table = board.pb + "/filecfg.pro";
  const std::vector<std::string> holdAtTheMapping = {
      "strace", "-qq", "-o", "/dev/null", "-P", table, "-e", "trace=mmap", "-e", "inject=mmap:signal=STOP:when=1"};
  bool reached = false;
  const CronRun run =
      RunAsCron({"sort", "files"}, CronEnvironment(board), board.root.Path(), holdAtTheMapping,
                [&](int pid) { reached = faults::ActAtPause(pid, [&] { fs::resize_file(table, 0); }); });
  ASSERT_TRUE(reached);
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_EQ(run.standardError,
            "davazad: eine Datei wurde beim Lesen von anderer Seite abgeschnitten (SIGBUS); abgebrochen, bevor etwas "
            "ersetzt wurde\n");
  EXPECT_EQ(ReadFileBytes(table), "");
  EXPECT_FALSE(fs::exists(board.pb + "/filecfg.sik"));
}

// The full-screen program keeps the same statuses: a busy board, a failure.
TEST(ExitStatus, TheProgramEndsWithTheSameStatuses) {
  TestBoard board;
  WriteCleanBoard(board);
  {
    HeldLock lock(board);
    ASSERT_TRUE(lock.Held());
    EXPECT_EQ(RunHeadless("Q", board.Options()).status, exit_status::kBusy);
  }
  // The setup save into a read-only program directory: the failure path.
  ReadOnlyBind readOnly(board.prog);
  ASSERT_TRUE(readOnly.ReadOnly());
  const HeadlessRun run = RunHeadless("ds<F10>Q", board.Options());
  EXPECT_EQ(run.status, exit_status::kFailure) << run.standardError;
}

// A word that is neither a command nor STATI, and an unknown option, before or
// after the command: bad usage, one German line with the nearest word, and never
// the full-screen program (which under cron would say it needs a terminal).
// (cron gives no LANG: the lines are ASCII, as the screen writes them.)
TEST(ExitStatus, MistypedWordsAreBadUsageWithTheNearestWord) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"chek"}, "davazad: chek ist kein Befehl; meinten Sie check? (Hilfe: davazad --help)"},
      {{"stat"}, "davazad: stat ist kein Befehl; meinten Sie stats oder STATI? (Hilfe: davazad --help)"},
      {{"--board", "mailbox", "exprot", "1"},
       "davazad: exprot ist kein Befehl; meinten Sie export? (Hilfe: davazad --help)"},
      {{"wasanderes"}, "davazad: wasanderes ist kein Befehl (Hilfe: davazad --help)"},
      {{"stati", "heute"}, "davazad: nach stati ist nichts weiter erlaubt, nicht heute (Hilfe: davazad --help)"},
      {{"--quite", "check"}, "davazad: unbekannte Option --quite; meinten Sie --quiet? (Hilfe: davazad --help)"},
      {{"-q", "check"}, "davazad: unbekannte Option -q (Hilfe: davazad --help)"},
      {{"--quiet"}, "davazad: --quiet gilt nur fuer einen Befehl wie check oder import (Hilfe: davazad --help)"},
      {{"check", "--fix-cas"},
       "davazad check: unbekannte Option --fix-cas; meinten Sie --fix-case? (Hilfe: davazad check --help)"},
  };
  TestBoard board;
  WriteCleanBoard(board);
  for (const Case& c : cases) {
    const CronRun run = RunAsCron(c.arguments, CronEnvironment(board), board.root.Path());
    EXPECT_EQ(run.status, exit_status::kUsage) << c.line;
    EXPECT_EQ(run.standardError, c.line + "\n");
    EXPECT_EQ(run.standardOutput, "");
  }
  // --quiet before the command is the command's own.
  WriteFileBytes(board.root / "FILES/A1/NEU.ZIP", "x");
  const CronRun run = RunAsCron({"--quiet", "check"}, CronEnvironment(board), board.root.Path());
  EXPECT_EQ(run.status, exit_status::kFindings) << run.standardError;
  EXPECT_EQ(run.standardOutput, "Area 1: NEU.ZIP liegt im Verzeichnis, steht aber nicht in der Liste\n");
}
