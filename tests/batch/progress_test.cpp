// Long work of a command says on the terminal what it does and how far it got, in
// one line redrawn on standard error that is gone when the work ends; under cron,
// with output redirected or with --quiet nothing of it appears. strace makes the
// work long: each file list takes half a second to open.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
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

// Six areas with one listed file each, ten days old.
void WriteBoard(const TestBoard& board) {
  std::vector<TestArea> areas;
  for (int k = 1; k <= 6; ++k) {
    const std::string n = std::to_string(k);
    areas.push_back({"Area " + n, "C:\\PB\\A" + n + ".BBS", "C:\\FILES\\A" + n});
    fs::create_directories(board.root / ("FILES/A" + n));
    WriteFileBytes(board.root / ("FILES/A" + n + "/F.ZIP"), "x");
    fs::last_write_time(board.root / ("FILES/A" + n + "/F.ZIP"),
                        fs::file_time_type::clock::now() - std::chrono::hours(240));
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

std::string Command(const TestBoard& board, const std::string& arguments, const std::vector<std::string>& slowing);

std::string Command(const TestBoard& board, const std::string& arguments) {
  return Command(board, arguments, SlowLists(board));
}

std::string Command(const TestBoard& board, const std::string& arguments, const std::vector<std::string>& slowing) {
  std::string strace;
  for (const std::string& word : slowing) strace += ShellQuote(word) + " ";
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
  const CronRun run =
      RunAsCron({"check"}, {{"PB", board.pb}, {"ZEP", board.prog}, {"DAVAZAD_DRIVES", "C=" + board.root.Path()}},
                board.root.Path(), SlowLists(board));
  EXPECT_EQ(run.status, exit_status::kFindings);
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.standardOutput,
            "Area 3: NEU.ZIP liegt im Verzeichnis, steht aber nicht in der Liste\n"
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

// Every command that reads or changes the areas' lists, each slowed by its lists.
struct LongCommand {
  const char* arguments;
  const char* line;  // the start of its progress line
};

class LongCommands : public testing::TestWithParam<LongCommand> {};

TEST_P(LongCommands, ShowHowFarTheyGotOnATerminalAndNothingUnderCron) {
  const std::string arguments = GetParam().arguments;
  const std::string command = arguments.substr(0, arguments.find(' '));
  {
    TestBoard board;
    WriteBoard(board);
    // Room for the move in area 2 (else it is refused at once).
    fs::remove(board.root / "FILES/A2/F.ZIP");
    TmuxSession session(Command(board, arguments));
    EXPECT_TRUE(session.WaitForText(GetParam().line)) << session.Capture();
    ASSERT_TRUE(session.WaitForText("rc=")) << session.Capture();
    EXPECT_EQ(session.Capture().find("davazad " + command + ":"), std::string::npos) << session.Capture();
  }
  TestBoard board;
  WriteBoard(board);
  std::vector<std::string> words;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t end = arguments.find(' ', at);
    words.push_back(arguments.substr(at, end == std::string::npos ? end : end - at));
    at = end == std::string::npos ? end : end + 1;
  }
  const CronRun run =
      RunAsCron(words, {{"PB", board.pb}, {"ZEP", board.prog}, {"DAVAZAD_DRIVES", "C=" + board.root.Path()}},
                board.root.Path(), SlowLists(board));
  EXPECT_LT(run.status, exit_status::kUsage) << run.standardError;
  EXPECT_EQ(run.standardError, "");
}

INSTANTIATE_TEST_SUITE_P(Progress, LongCommands,
                         testing::Values(LongCommand{"list", "davazad list: "},
                                         LongCommand{"list --json 1 2 3 4 5 6", "davazad list: "},
                                         LongCommand{"dupes", "davazad dupes: "},
                                         LongCommand{"dupes --json", "davazad dupes: "},
                                         LongCommand{"html web", "davazad html: "},
                                         LongCommand{"move 1 2 F.ZIP", "davazad move: 0 von 1 File, F.ZIP"},
                                         LongCommand{"delete 1 F.ZIP", "davazad delete: 0 von 1 File, F.ZIP"},
                                         LongCommand{"prune 1 2 3 --older-than 5", "davazad prune: "}),
                         [](const testing::TestParamInfo<LongCommand>& info) {
                           std::string name;
                           for (const char* c = info.param.arguments; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// stats on a caller log of 20,000 calls whose reads are slow, asked for the day
// before them all: it reads back through every one.
TEST(Progress, StatsOfAnEarlierDaySaysHowFarItReadTheCallerLog) {
  TestBoard board;
  std::string log;
  fixture::Call call;
  call.name = "Anrufer";
  log += fixture::CallRecord(call);
  call.day = 2;
  const std::string later = fixture::CallRecord(call);
  for (int i = 0; i < 20000; ++i) log += later;
  WriteFileBytes(board.pb + "/binlog.pb", log);
  const std::vector<std::string> slowLog = {"strace",
                                            "-f",
                                            "-qq",
                                            "-o",
                                            "/dev/null",
                                            "-P",
                                            board.pb + "/binlog.pb",
                                            "-e",
                                            "trace=pread64",
                                            "-e",
                                            "inject=pread64:delay_enter=50000"};
  TmuxSession session(Command(board, "stats --date 01.01.1996", slowLog));
  EXPECT_TRUE(session.WaitForText("davazad stats: ")) << session.Capture();
  EXPECT_NE(session.Capture().find(" von 20001 Anrufen im Anruferlog gelesen"), std::string::npos) << session.Capture();
  ASSERT_TRUE(session.WaitForText("rc=0")) << session.Capture();
  EXPECT_EQ(session.Capture().find("davazad stats:"), std::string::npos) << session.Capture();
}
