// Long work of a command says on the terminal what it does and how far it got, in
// one line redrawn on standard error that is gone when the work ends; under cron,
// with output redirected or with --quiet nothing of it appears. strace makes the
// work long: each file list takes half a second to open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/exit_status.h"
#include "support/cron_run.h"
#include "support/test_board.h"
#include "tests/probo/board_files.h"
#include "tests/terminal/tmux_session.h"
#include "tools/fixture/records.h"

namespace fs = std::filesystem;

namespace {

// Six areas with one listed file each.
void WriteBoard(const TestBoard& board) {
  std::vector<TestArea> areas;
  for (int k = 1; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    areas.push_back({"Area " + n, "C:\\PB\\A" + n + ".BBS", "C:\\FILES\\A" + n});
    fs::create_directories(board.root / ("FILES/A" + n));
    WriteFileBytes(board.root / ("FILES/A" + n + "/F.ZIP"), "x");
    WriteFileBytes(board.pb + "/A" + n + ".BBS", fixture::CrLfLines({fixture::FileLine("F.ZIP", "Datei")}));
  }
  WriteAreaTable(board.pb + "/filecfg.pro", areas);
}

std::vector<std::string> SlowLists(const TestBoard& board) {
  std::vector<std::string> strace = {"strace", "-f", "-qq", "-o", "/dev/null"};
  for (int k = 1; k <= 6; ++k) strace.insert(strace.end(), {"-P", board.pb + "/A" + std::to_string(k) + ".BBS"});
  strace.insert(strace.end(), {"-e", "trace=openat", "-e", "inject=openat:delay_enter=500000"});
  return strace;
}

std::string Environment(const TestBoard& board) {
  return "env LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 DAVAZAD_DRIVES=" + ShellQuote("C=" + board.root.Path()) +
         " ZEP=" + ShellQuote(board.prog) + " PB=" + ShellQuote(board.pb);
}

std::string Command(const TestBoard& board, const std::string& arguments) {
  std::string strace;
  for (const std::string& word : SlowLists(board)) strace += ShellQuote(word) + " ";
  return "cd " + ShellQuote(board.root.Path()) + " && " + Environment(board) + " " + strace +
         ShellQuote(DAVAZAD_BINARY) + " " + arguments + "; echo rc=$?; exec sleep 600";
}

}  // namespace

TEST(Progress, ALongCheckShowsHowFarItGotAndLeavesNoTrace) {
  TestBoard board;
  WriteBoard(board);
  TmuxSession session(Command(board, "check"));
  EXPECT_TRUE(session.WaitForText("davazad check: ")) << session.Capture();
  EXPECT_NE(session.Capture().find(" von 6 Areas geprüft, 0 Befunde"), std::string::npos) << session.Capture();
  ASSERT_TRUE(session.WaitForText("rc=0")) << session.Capture();
  EXPECT_EQ(session.Row(1), "6 Areas geprüft, 0 Befunde");
  EXPECT_EQ(session.Row(2), "rc=0");
  EXPECT_EQ(session.Capture().find("davazad check:"), std::string::npos) << session.Capture();
}

TEST(Progress, NothingOfItWithQuietRedirectedOrUnderCron) {
  TestBoard board;
  WriteBoard(board);
  WriteFileBytes(board.root / "FILES/A3/NEU.ZIP", "x");
  // A terminal, but quiet: the finding alone.
  {
    TmuxSession session(Command(board, "check --quiet"));
    ASSERT_TRUE(session.WaitForText("rc=1")) << session.Capture();
    EXPECT_EQ(session.Row(1), "Area 3: NEU.ZIP liegt im Verzeichnis, steht aber nicht in der Liste");
    EXPECT_EQ(session.Row(2), "rc=1");
  }
  // A terminal with the report going to a file: standard error says nothing.
  {
    TmuxSession session(Command(board, "check > " + ShellQuote(board.root / "report")));
    ASSERT_TRUE(session.WaitForText("rc=1")) << session.Capture();
    EXPECT_EQ(session.Row(1), "rc=1");
  }
  const CronRun run = RunAsCron({"check"}, {{"PB", board.pb}, {"ZEP", board.prog}, {"DAVAZAD_DRIVES", "C=" + board.root.Path()}},
                                board.root.Path(), SlowLists(board));
  EXPECT_EQ(run.status, exit_status::kFindings);
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.standardOutput, "Area 3: NEU.ZIP liegt im Verzeichnis, steht aber nicht in der Liste\n"
                                "6 Areas geprueft, 1 Befund\n");
}

// A sort on a slow disk (every flush held up for a second and a half) says which
// table it works on and what it does, and its end leaves the new order alone.
TEST(Progress, ASortOnASlowDiskSaysWhatItDoes) {
  TestBoard board;
  std::vector<TestArea> areas;
  for (int i = 0; i < 50; ++i) areas.push_back({"Area " + std::to_string(99 - i), "C:\\PB\\A.BBS", "C:\\FILES"});
  WriteAreaTable(board.pb + "/filecfg.pro", areas);
  TmuxSession watched("cd " + ShellQuote(board.root.Path()) + " && " + Environment(board) +
                      " strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=1500000 " +
                      ShellQuote(DAVAZAD_BINARY) + " sort files; echo rc=$?; exec sleep 600");
  EXPECT_TRUE(watched.WaitForText("davazad sort: filecfg.pro: ")) << watched.Capture();
  ASSERT_TRUE(watched.WaitForText("rc=0")) << watched.Capture();
  EXPECT_EQ(watched.Capture().find("davazad sort:"), std::string::npos) << watched.Capture();
  EXPECT_NE(watched.Capture().find("0050  Area 99\nalte FileCfg in FileCfg.sik gerettet\nrc=0\n"), std::string::npos)
      << watched.Capture();
}
