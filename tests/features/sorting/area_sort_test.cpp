// The two area sorts and the utility call through the main menu of the real binary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/test_board.h"
#include "tools/fixture/records.h"

namespace fs = std::filesystem;
using fixture::FileArea;
using fixture::MessageArea;

namespace {

// An area record whose uninterpreted bytes are not zero, so that copying them
// unchanged can be seen.
std::string Area(const std::string& name, std::uint8_t group, char stray) {
  std::string record = fixture::FileAreaRecord({name, "C:\\L\\" + name, "C:\\D\\" + name, group});
  for (std::size_t k = 240; k < 266; ++k)
    if (k != 253) record[k] = stray;
  return record;
}

std::string MessageRecord(const std::string& name, char stray) {
  std::string record = fixture::MessageAreaRecord({99, name, 0});
  record[200] = stray;
  return record;
}

// A stand-in for the bulletin board's utility: records its arguments.
void WriteUtility(const TestBoard& board) {
  std::string path = board.pb + "/PBUTIL.exe";
  WriteFileBytes(path, "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/pbutil.ran\"\n");
  chmod(path.c_str(), 0755);
}

}  // namespace

TEST(FileAreaSort, GroupsFirstThenNamesByteByByteThenOldNumber) {
  TestBoard board;
  std::vector<std::string> old = {Area("Zeta", 0, 'a'), Area("", 0, 'b'),    Area("alpha", 0, 'c'),
                                  Area("Beta", 0, 'd'), Area("Aaa", 1, 'e'), Area("Zeta", 0, 'f')};
  std::string table = fixture::Concat(old);
  WriteFileBytes(board.pb + "/filecfg.pro", table);

  HeadlessRun run = RunHeadless("fa<dump>j<dump><Return><dump>q", board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  ASSERT_EQ(run.dumps.size(), 4u);
  EXPECT_TRUE(ScreenHas(run.dumps[0], "Sortieren starten ?"));
  EXPECT_EQ(run.dumps[0].Text(25, 1, 10), " Ja Nein  ");
  EXPECT_TRUE(ScreenHas(run.dumps[1], "Das war's"));
  EXPECT_TRUE(ScreenHas(run.dumps[1], "alte FileCfg in FileCfg.sik gerettet"));
  EXPECT_TRUE(ScreenHas(run.dumps[1], "PBUTIL FI noch aufrufen !!"));
  EXPECT_EQ(run.dumps[2].Text(1, 2, 5), "Files");  // restarted into the main menu

  EXPECT_EQ(ReadFileBytes(board.pb + "/filecfg.pro"), fixture::Concat({old[3], old[0], old[5], old[2], old[4]}));
  EXPECT_EQ(ReadFileBytes(board.pb + "/filecfg.sik"), table);
  EXPECT_FALSE(fs::exists(board.pb + "/filecfg.neu"));
  EXPECT_FALSE(fs::exists(board.pb + "/Zeptmp.tmp"));
}

TEST(FileAreaSort, AnswerNChangesNothing) {
  TestBoard board;
  std::string table = fixture::Concat({Area("b", 0, 'x'), Area("a", 0, 'y')});
  WriteFileBytes(board.pb + "/filecfg.pro", table);
  HeadlessRun run = RunHeadless("fan<dump>q", board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.dumps[0].Text(1, 2, 5), "Files");
  EXPECT_EQ(ReadFileBytes(board.pb + "/filecfg.pro"), table);
  EXPECT_FALSE(fs::exists(board.pb + "/filecfg.sik"));
}

TEST(FileAreaSort, MissingTableIsReported) {
  TestBoard board;
  HeadlessRun run = RunHeadless("fa<dump><Return>q", board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(ScreenHas(run.dumps[0], "Kann die FileCfg.pro nicht finden."));
  EXPECT_TRUE(ScreenHas(run.dumps[0], "Umgebungsvariable z.b. PB=C:\\PB setzen"));
}

TEST(FileAreaSort, OffersTheUtilityWhenPresent) {
  TestBoard board;
  WriteUtility(board);
  WriteFileBytes(board.pb + "/filecfg.pro", fixture::Concat({Area("b", 0, 'x'), Area("a", 0, 'y')}));
  HeadlessRun run = RunHeadless("faj<dump>j<dump><Return>q", board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(ScreenHas(run.dumps[0], "PBUTIL FI aufrufen ?"));
  EXPECT_TRUE(ScreenHas(run.dumps[1], "Das war's"));
  EXPECT_EQ(ReadFileBytes(board.pb + "/pbutil.ran"), "FI\n");
}

TEST(UtilityCall, RunsTheUtilityOrSaysItIsMissing) {
  TestBoard board;
  HeadlessRun missing = RunHeadless("da<dump><Return>q", board.Options());
  EXPECT_EQ(missing.status, 0) << missing.standardError;
  EXPECT_TRUE(ScreenHas(missing.dumps[0], "Kann PBUtil nicht finden"));
  EXPECT_TRUE(ScreenHas(missing.dumps[0], "nicht gesetzt ??"));

  WriteUtility(board);
  HeadlessRun present = RunHeadless("da<dump><Return><dump>q", board.Options());
  EXPECT_EQ(present.status, 0) << present.standardError;
  EXPECT_TRUE(ScreenHas(present.dumps[0], "Das war's"));
  EXPECT_EQ(ReadFileBytes(board.pb + "/pbutil.ran"), "FI\n");
  // The rows under the utility's output and the status line come back.
  EXPECT_TRUE(ScreenHas(present.dumps[1], "Cursortasten/Return-Auswahl"));
}

TEST(UtilityCall, ADosUtilityThatCannotRunIsNotReportedAsDone) {
  TestBoard board;
  WriteFileBytes(board.pb + "/PBUTIL.EXE", std::string("MZ\x90\x00", 4) + std::string(60, '\0'));
  HeadlessOptions options = board.Options();
  options.unsetEnvironment = {"DAVAZAD_DOSRUN"};
  HeadlessRun run = RunHeadless("da<dump><Return>q", options);
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(ScreenHas(run.dumps[0], "PBUTIL FI lief nicht:"));
  EXPECT_TRUE(ScreenHas(run.dumps[0], "DAVAZAD_DOSRUN"));
  EXPECT_FALSE(ScreenHas(run.dumps[0], "Das war's"));
}

TEST(MessageAreaSort, KeepsTheHudsonAreasAndRenumbers) {
  TestBoard board(true, "3");
  std::vector<std::string> old = {MessageRecord("C", '1'), MessageRecord("", '2'), MessageRecord("A", '3'),
                                  MessageRecord("F", '4'), MessageRecord("", '5'), MessageRecord("B", '6')};
  std::string table = fixture::Concat(old);
  WriteFileBytes(board.pb + "/msgareas.pb", table);
  HeadlessRun run = RunHeadless("maj<dump><Return>q", board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(ScreenHas(run.dumps[0], "Die alte MsgAreas.pb wurde"));
  std::vector<std::string> expected = {old[0], old[1], old[2], old[5], old[3]};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    expected[k][0] = static_cast<char>(k + 1);
    expected[k][1] = 0;
  }
  EXPECT_EQ(ReadFileBytes(board.pb + "/msgareas.pb"), fixture::Concat(expected));
  EXPECT_EQ(ReadFileBytes(board.pb + "/msgareas.sik"), table);
}

TEST(MessageAreaSort, HudsonZeroCountsAsTwoHundred) {
  TestBoard board(true, "0");
  std::vector<std::string> old = {MessageRecord("Z", 'a'), MessageRecord("", 'b'), MessageRecord("A", 'c')};
  WriteFileBytes(board.pb + "/msgareas.pb", fixture::Concat(old));
  HeadlessRun run = RunHeadless("maj<Return>q", board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  for (std::size_t k = 0; k < old.size(); ++k) old[k][0] = static_cast<char>(k + 1), old[k][1] = 0;
  EXPECT_EQ(ReadFileBytes(board.pb + "/msgareas.pb"), fixture::Concat(old));
}

TEST(FileAreaSort, MoreAreasThanFourDigitsCanNumberAreRefusedUnchanged) {
  // Area 10000 would come back as number 0000 and be lost.
  TestBoard board;
  std::string table;
  for (int n = 10000; n >= 1; --n) table += Area("Area " + std::to_string(n), 0, 'z');
  WriteFileBytes(board.pb + "/filecfg.pro", table);
  HeadlessRun run = RunHeadless("fa<dump><Return><dump>q", board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_TRUE(ScreenHas(run.dumps[0], "Mehr als 9999 Areas:"));
  EXPECT_TRUE(ScreenHas(run.dumps[0], "zu viele zum Sortieren."));
  EXPECT_FALSE(ScreenHas(run.dumps[0], "Sortieren starten ?"));
  EXPECT_EQ(run.dumps[1].Text(1, 2, 5), "Files");
  EXPECT_EQ(ReadFileBytes(board.pb + "/filecfg.pro"), table);
  EXPECT_FALSE(fs::exists(board.pb + "/filecfg.sik"));
}

TEST(FileAreaSort, AnAreaAddedWhileTheSortRunsIsInTheNewTable) {
  // The new table's flush is held up (strace delays the second fsync; the first
  // makes the run's journal) and another program adds an area meanwhile: the
  // sort reads the table again.
  TestBoard board;
  const std::vector<std::string> old = {Area("Zeta", 0, 'a'), Area("alpha", 0, 'b'), Area("Beta", 0, 'c')};
  const std::string added = Area("Delta", 0, 'd');
  WriteFileBytes(board.pb + "/filecfg.pro", fixture::Concat(old));
  WriteFileBytes(board.root / "keys", "faj<Return>q");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    chdir(board.root.Path().c_str());
    setenv("DAVAZAD_DRIVES", ("C=" + board.root.Path()).c_str(), 1);
    setenv("ZEP", "C:\\PROG", 1);
    setenv("PB", "C:\\PB", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const std::string keys = board.root / "keys";
    execlp("strace", "strace", "-f", "-o", "/dev/null", "-e", "trace=fsync", "-e",
           "inject=fsync:delay_enter=1500000:when=2", DAVAZAD_BINARY, "--keys", keys.c_str(), nullptr);
    _exit(127);
  }
  // The backup is made while the new table is flushed.
  for (int wait = 0; wait < 1000 && !fs::exists(board.pb + "/filecfg.sik"); ++wait) usleep(10000);
  {
    std::ofstream table(board.pb + "/filecfg.pro", std::ios::binary | std::ios::app);
    table << added;
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFileBytes(board.pb + "/filecfg.pro"), fixture::Concat({old[2], added, old[0], old[1]}));
  EXPECT_EQ(ReadFileBytes(board.pb + "/filecfg.sik"), fixture::Concat(old) + added);
}
