// The program run as a whole: start-up, the command line, the main loop's ends,
// restarts and the failure path, on the real binary with real folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <regex>

#include "dos/exit_status.h"
#include "support/headless.h"
#include "support/scratch_mount.h"
#include "support/test_board.h"

namespace fs = std::filesystem;

namespace {

const char* kMissingCfgLine = "Ich kann die DAVAzad.cfg nicht finden.";
const char* kErrorText = " Einen Fehler hat's gegeben... ";

using Board = TestBoard;

std::string DateToday() {
  std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", std::localtime(&now));
  return text;
}

// Makes a davazad.cfg that is found but cannot be read: without read permission,
// or, for root who reads everything, a link to memory that fails on reading.
void MakeUnreadableCfg(const std::string& path) {
  if (geteuid() != 0) {
    WriteFileBytes(path, "x\r\n");
    fs::permissions(path, fs::perms::none);
  } else {
    fs::create_symlink("/proc/self/mem", path);
  }
}

}  // namespace

TEST(Program, MissingCfgBoxOnEveryStartAndRestart) {
  Board board(false);
  // Box; Return; Diverse/pbutil (no restart; its notice takes a key); Files/Export
  // (restart; its "nothing to export" notice takes a key); box again; Q.
  HeadlessRun run = RunHeadless("<dump><Return>da<Return><dump>fe<Return><dump><Return>Q", board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  ASSERT_EQ(run.dumps.size(), 4u);
  EXPECT_TRUE(ScreenHas(run.dumps[0], kMissingCfgLine));
  EXPECT_TRUE(ScreenHas(run.dumps[0], "Bitte Menü Diverse/Setup unbedingt"));
  EXPECT_TRUE(ScreenHas(run.dumps[0], "zuerst aufrufen"));
  EXPECT_FALSE(ScreenHas(run.dumps[1], kMissingCfgLine));
  EXPECT_TRUE(ScreenHas(run.dumps[2], kMissingCfgLine));
  EXPECT_FALSE(fs::exists(board.prog + "/davazad.err"));
}

TEST(Program, CfgPresentGoesStraightToTheMenu) {
  Board board;
  HeadlessRun run = RunHeadless("<dump>Q", board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_FALSE(ScreenHas(run.dumps[0], kMissingCfgLine));
  EXPECT_EQ(run.dumps[0].Text(1, 2, 5), "Files");
}

TEST(Program, StatisticsCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    bool statisticsOnly;
  } cases[] = {
      {{"STATI"}, true},       {{"stati"}, true}, {{"   StAtI"}, true}, {{"STATI "}, false},
      {{"STATI", "X"}, false}, {{"STAT"}, false}, {{"STATIX"}, false},
  };
  Board board;
  for (const auto& c : cases) {
    HeadlessRun run = RunHeadless("<Esc>", board.Options(c.arguments));
    const std::string name = "\"" + c.arguments[0] + "\"";
    if (c.statisticsOnly) {
      ASSERT_FALSE(run.dumps.empty()) << name;
      EXPECT_EQ(run.status, 0) << name << run.standardError;
      EXPECT_EQ(run.Final().Text(25, 35, 12), "<ESC = Ende>") << name;
      EXPECT_EQ(run.Final().Attribute(25, 35), 0x1F) << name;
    } else {
      // Any other word is taken for a mistyped command: no screen at all.
      EXPECT_EQ(run.status, exit_status::kUsage) << name;
      EXPECT_TRUE(run.dumps.empty()) << name;
    }
  }
}

TEST(Program, QuitAndProgramEndExitWithStatusZero) {
  Board board;
  for (const char* script : {"Q", "q", "ep", "<Left><Return><Return>", "d<Esc>Q"}) {
    HeadlessRun run = RunHeadless(script, board.Options());
    EXPECT_EQ(run.status, 0) << script << run.standardError;
  }
}

TEST(Program, MissingProgramDirectoryEndsBeforeTheScreen) {
  // Without its folder the board cannot be locked: nothing runs unlocked.
  Board board(false);
  HeadlessOptions options = board.Options();
  options.environment["ZEP"] = "C:\\NOWHERE";
  HeadlessRun run = RunHeadless("<dump><Return>Q", options);
  EXPECT_EQ(run.status, exit_status::kFailure) << run.standardError;
  EXPECT_NE(run.standardError.find("NOWHERE/davazad.lck lässt sich nicht anlegen"), std::string::npos)
      << run.standardError;
  EXPECT_TRUE(run.dumps.empty());
}

TEST(Program, UnanticipatedFailureIsLoggedAndShown) {
  Board board(false);
  MakeUnreadableCfg(board.prog + "/davazad.cfg");
  WriteFileBytes(board.prog + "/davazad.err", "old entry\r\n");
  std::string before = DateToday();
  HeadlessRun run = RunHeadless("", board.Options());
  std::string after = DateToday();
  EXPECT_EQ(run.status, exit_status::kFailure) << run.standardError;

  // The error window over the empty screen of the start: frame and inside in 13 on 7,
  // the text in 9 on 7, the grey shadow, nothing else drawn.
  const ScreenDump& screen = run.Final();
  std::string rule39;
  for (int i = 0; i < 39; ++i) rule39 += "─";
  const std::string side = "║" + std::string(39, ' ') + "║";
  const std::vector<std::string> window = {"╓" + rule39 + "╖", side, "║    " + std::string(kErrorText) + "    ║", side,
                                           "╙" + rule39 + "╜"};
  for (int row = 1; row <= 25; ++row) {
    const bool windowRow = row >= 10 && row <= 14;
    EXPECT_EQ(screen.Text(row, 1, 80),
              windowRow ? std::string(19, ' ') + window[row - 10] + std::string(20, ' ') : std::string(80, ' '))
        << row;
    for (int column = 1; column <= 80; ++column) {
      int expected = 0x07;
      if (windowRow && column >= 20 && column <= 60) expected = row == 12 && column >= 25 && column <= 55 ? 0x79 : 0x7D;
      ASSERT_EQ(screen.Attribute(row, column), expected) << row << "," << column;
    }
  }

  std::string log = ReadFileBytes(board.prog + "/davazad.err");
  std::string rule50, rule10;
  for (int i = 0; i < 50; ++i) rule50 += "\xC4";
  for (int i = 0; i < 10; ++i) rule10 += "\xC4";
  std::string head = "old entry\r\n" + rule50 + "DAVazad 1.07\xE1" + rule10 + "\r\n";
  ASSERT_EQ(log.substr(0, head.size()), head);
  std::smatch parts;
  std::string rest = log.substr(head.size());
  ASSERT_TRUE(std::regex_match(rest, parts,
                               std::regex("Datum : ([0-9.]{10}) Zeit: [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\r\n"
                                          "Fehler: Nr  (57|70)  Ln  [0-9]+ \r\n"
                                          // What failed, where and why, for the administrator.
                                          "Grund : Fehler (57|70) beim (Lesen|\x99"
                                          "ffnen) von C:\\\\PROG\\\\davazad.cfg "
                                          "\\(/[^)]*/PROG/davazad.cfg\\): [^\r\n]+\r\n")))
      << rest;
  EXPECT_TRUE(parts[1] == before || parts[1] == after) << parts[1];
  // The window goes with the terminal's screen; standard error keeps the news.
  // One line that names the operation, the DOS and host paths, the reason and the log.
  EXPECT_TRUE(std::regex_match(run.standardError,
                               std::regex("davazad: Einen Fehler hat's gegeben: Fehler (57|70) beim (Lesen|Öffnen) von "
                                          "C:\\\\PROG\\\\davazad.cfg \\(/[^)]*/PROG/davazad.cfg\\): [^\n]+ "
                                          "\\(Zeile [0-9]+\\); eingetragen in C:\\\\PROG\\\\davazad.err "
                                          "\\(/[^)]*/PROG/davazad.err\\)\n")))
      << run.standardError;
}

TEST(Program, FailureWhileWritingTheLogEndsAtOnce) {
  Board board(false);
  MakeUnreadableCfg(board.prog + "/davazad.cfg");
  fs::create_directory(board.prog + "/davazad.err");  // the log cannot be opened
  HeadlessRun run = RunHeadless("", board.Options());
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_NE(run.standardError.find("; das Fehlerprotokoll C:\\PROG\\davazad.err ("), std::string::npos)
      << run.standardError;
  EXPECT_NE(run.standardError.find("kann nicht geschrieben werden"), std::string::npos) << run.standardError;
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_FALSE(ScreenHas(run.Final(), kErrorText));
}

TEST(Program, AFailedWriteNamesTheHostPathAndTheReason) {
  // The program directory on a full disk: saving the setup fails in the failure
  // path, and the one line on standard error says what, where and why.
  ScratchMount disk(ScratchMount::kTmpfs, 64);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  TempDir root;
  const std::string prog = disk.Path();
  WriteFileBytes(prog + "/davazad.cfg", "F:\\\r\n\r\n1\r\n\r\n\r\n");
  WriteFileBytes(prog + "/fill", std::string(64 * 1024, 'x'));  // as much as fits
  HeadlessOptions options;
  options.environment = {{"DAVAZAD_DRIVES", "C=" + root.Path() + ";D=" + prog}, {"ZEP", "D:\\"}, {"PB", "C:\\"}};
  options.workingDirectory = root.Path();
  HeadlessRun run = RunHeadless("dsNEU<F10>", options);
  EXPECT_EQ(run.status, exit_status::kFailure);
  // The first thing that found no room is the note of the new version in the journal.
  EXPECT_NE(run.standardError.find("D:\\davazad.cfg (" + prog + "/davazad.cfg): das Journal " + prog +
                                   "/davazad.jnl läßt sich nicht schreiben: kein Platz mehr auf dem Datenträger"),
            std::string::npos)
      << run.standardError;
  EXPECT_EQ(ReadFileBytes(prog + "/davazad.cfg"), "F:\\\r\n\r\n1\r\n\r\n\r\n");
}
