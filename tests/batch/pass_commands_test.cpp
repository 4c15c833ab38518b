// davazad move, delete and prune run as cron runs them, against the menu's move
// and delete passes on twin boards: the same lists byte for byte and the same
// files with their dates; --dry-run changes nothing; the refusals.
#include <gtest/gtest.h>

#include "batch/toolkit_board.h"

using namespace toolkit_test;

namespace {

// Area 1 "Spiele" with three entries, area 2 "Tools" that holds DRITTE.ARJ already.
void WritePassBoard(const TestBoard& board) {
  WriteBoardAreas(board, {{"Spiele",
                           {{"SPIEL.ZIP", "spiel", 400, {"Ein Spiel", "+zwei", "   | drei"}},
                            {"ANDERE.ZIP", "andere", 10, {"x"}},
                            {"DRITTE.ARJ", "dritte", 400, {"y", "+mehr"}}}},
                          {"Tools", {{"TOOL.ZIP", "tool", 5, {"Werkzeug"}}, {"DRITTE.ARJ", "schon da", 5, {"z"}}}}});
}

// What the two boards must agree on: every file below FILES with its bytes, and
// the date of every file that is no list.
std::map<std::string, std::string> AreaFiles(const TestBoard& board) {
  std::map<std::string, std::string> files;
  const fs::path root = board.root / "FILES";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::string value = ReadFileBytes(entry.path().string());
    if (entry.path().filename() != "FILE.BBS")
      value += " @" + std::to_string(fs::last_write_time(entry.path()).time_since_epoch().count());
    files[fs::relative(entry.path(), root).string()] = value;
  }
  return files;
}

HeadlessRun Menu(const TestBoard& board, const std::string& keys) {
  HeadlessRun run = RunHeadless(keys, board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  return run;
}

}  // namespace

TEST(MoveCommand, DoesWhatTheMenusMovePassDoes) {
  TestBoard menu, batch;
  WritePassBoard(menu);
  WritePassBoard(batch);
  // Area 1: mark SPIEL.ZIP's three lines and DRITTE.ARJ's two, Return, target
  // area 2, J for each; DRITTE.ARJ is there already (a key for the box).
  Menu(menu, "fb<Return>   <Down>  <Return><Down><Return>jjx<Esc>Q");
  CronRun run = Cron(batch, {"move", "1", "2", "SPIEL.ZIP", "dritte.arj"});
  EXPECT_EQ(run.status, 1) << run.standardError;
  // A file counts as moved once the source list no longer names it: after the others.
  EXPECT_EQ(run.standardOutput,
            "DRITTE.ARJ: befindet sich bereits in C:\\FILES\\A2\\; bleibt, wo es ist\n"
            "SPIEL.ZIP: nach Area 2 verschoben\n");
  EXPECT_EQ(AreaFiles(batch), AreaFiles(menu));
  EXPECT_EQ(ReadFileBytes(batch.root / "FILES/A2/FILE.BBS"),
            "TOOL.ZIP Werkzeug\r\nDRITTE.ARJ z\r\nSPIEL.ZIP Ein Spiel\r\n+zwei\r\n   | drei\r\n");
}

TEST(DeleteCommand, DoesWhatTheMenusDeletePassDoesByNameOrWildcard) {
  for (const std::vector<std::string>& files :
       {std::vector<std::string>{"SPIEL.ZIP", "ANDERE.ZIP"}, std::vector<std::string>{"*.ZIP"}}) {
    TestBoard menu, batch;
    WritePassBoard(menu);
    WritePassBoard(batch);
    // Del on SPIEL.ZIP's three lines and on ANDERE.ZIP's, Return, J for each.
    Menu(menu, "fb<Return><Del><Del><Del><Del><Return>jj<Esc>Q");
    std::vector<std::string> arguments = {"delete", "1"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    CronRun run = Cron(batch, arguments);
    EXPECT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(run.standardOutput, "SPIEL.ZIP: gelöscht\nANDERE.ZIP: gelöscht\n");
    EXPECT_EQ(AreaFiles(batch), AreaFiles(menu));
    EXPECT_EQ(ReadFileBytes(batch.root / "FILES/A1/FILE.BBS"), "DRITTE.ARJ y\r\n+mehr\r\n");
  }
}

TEST(PruneCommand, TheOldFilesGoAsTheMenuWouldTakeThem) {
  TestBoard menu, deleted, moved, menuMoved;
  for (const TestBoard* board : {&menu, &deleted, &moved, &menuMoved}) WritePassBoard(*board);
  // The files older than 100 days are SPIEL.ZIP and DRITTE.ARJ.
  Menu(menu, "fb<Return><Del><Del><Del><Down><Del><Del><Return>jj<Esc>Q");
  CronRun run = Cron(deleted, {"prune", "1", "--older-than", "100"});
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, "SPIEL.ZIP: gelöscht\nDRITTE.ARJ: gelöscht\n2 Files älter als 100 Tage gelöscht\n");
  EXPECT_EQ(AreaFiles(deleted), AreaFiles(menu));

  Menu(menuMoved, "fb<Return>   <Down>  <Return><Down><Return>jjx<Esc>Q");
  run = Cron(moved, {"prune", "1", "--older-than", "100", "--to", "2"});
  EXPECT_EQ(run.status, 1) << run.standardError;
  EXPECT_EQ(AreaFiles(moved), AreaFiles(menuMoved));
}

TEST(PassCommands, DryRunsSayWhatWouldHappenAndChangeNothing) {
  TestBoard board;
  WritePassBoard(board);
  fs::remove(board.root / "FILES/A1/ANDERE.ZIP");
  const auto before = Snapshot(board.root.Path());
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string output;
  } cases[] = {
      {{"move", "--dry-run", "1", "2", "*.*"},
       1,
       "SPIEL.ZIP: würde mit 3 Zeilen nach Area 2 verschoben\n"
       "ANDERE.ZIP: befindet sich nicht in C:\\FILES\\A1\\; bliebe in der Liste\n"
       "DRITTE.ARJ: befindet sich bereits in C:\\FILES\\A2\\; bliebe, wo es ist\n"},
      {{"delete", "--dry-run", "1", "SPIEL.ZIP", "ANDERE.ZIP", "NIX.ZIP"},
       1,
       "NIX.ZIP: steht nicht in der Liste von Area 1\n"
       "SPIEL.ZIP: würde mit 3 Zeilen gelöscht\n"
       "ANDERE.ZIP: ist schon weg, die 1 Zeile kämen aus der Liste\n"},
      {{"prune", "--dry-run", "1", "2", "--older-than", "100"},
       0,
       "SPIEL.ZIP: würde mit 3 Zeilen gelöscht\nDRITTE.ARJ: würde mit 2 Zeilen gelöscht\n"
       "2 Files älter als 100 Tage würden gelöscht\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    CronRun run = Cron(board, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.standardError;
    EXPECT_EQ(run.standardOutput, c.output);
    EXPECT_TRUE(Snapshot(board.root.Path()) == before);
  }
}

TEST(PassCommands, RefusalsAreOneLineAndChangeNothing) {
  TestBoard board;
  WritePassBoard(board);
  // A third area on the first one's folder, under another spelling.
  std::string table = ReadFileBytes(board.pb + "/filecfg.pro");
  WriteFileBytes(board.pb + "/filecfg.pro",
                 table + fixture::FileAreaRecord({"Auch Spiele", "C:\\PB\\AUCH.BBS", "c:\\files\\a1"}));
  const auto before = Snapshot(board.root.Path());
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string error;
  } cases[] = {
      {{"move", "1", "1", "SPIEL.ZIP"},
       2,
       "davazad move: Ursprungs-Area und Ziel-Area sind gleich (C:\\FILES\\A1\\)\n"},
      {{"move", "3", "1", "SPIEL.ZIP"},
       2,
       "davazad move: Ursprungs-Area und Ziel-Area sind gleich (c:\\files\\a1\\)\n"},
      {{"move", "1", "2"}, 2, "davazad move: Ursprungs-Area, Ziel-Area und Dateien? Hilfe: davazad move --help\n"},
      {{"delete", "9", "X"}, 2, "davazad delete: Area 9 gibt es nicht (1 bis 3)\n"},
      {{"prune", "1", "2", "--older-than", "3", "--to", "3"},
       2,
       "davazad prune: Area 1 und die Ziel-Area sind gleich (C:\\FILES\\A1\\): dorthin wird nicht ausgedünnt\n"},
      {{"prune", "1", "--older-than", "viele"},
       2,
       "davazad prune: Areas und --older-than TAGE? Hilfe: davazad prune --help\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
    CronRun run = Cron(board, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.standardError, c.error);
    EXPECT_TRUE(Snapshot(board.root.Path()) == before);
  }
}

// A file the source folder will not give up (an immutable file): the move is
// taken back, and a delete keeps its lines; both say so and end as a failure.
TEST(PassCommands, AFileThatCannotGoStaysListedWhereItIs) {
  TestBoard board;
  WritePassBoard(board);
  const std::string before = ReadFileBytes(board.root / "FILES/A1/FILE.BBS");
  const std::string file = board.root / "FILES/A1/SPIEL.ZIP";
  ASSERT_EQ(std::system(("chattr +i '" + file + "'").c_str()), 0) << "needs chattr on the temporary folder";
  CronRun run = Cron(board, {"move", "1", "2", "SPIEL.ZIP"});
  EXPECT_EQ(run.status, 74);
  EXPECT_EQ(run.standardError.rfind("davazad move: SPIEL.ZIP: läßt sich nicht verschieben, es bleibt, wo es war\n", 0),
            0u)
      << run.standardError;
  EXPECT_FALSE(fs::exists(board.root / "FILES/A2/SPIEL.ZIP"));
  EXPECT_EQ(ReadFileBytes(board.root / "FILES/A2/FILE.BBS"), "TOOL.ZIP Werkzeug\r\nDRITTE.ARJ z\r\n");
  run = Cron(board, {"delete", "1", "SPIEL.ZIP"});
  EXPECT_EQ(run.status, 74);
  EXPECT_EQ(run.standardError.rfind("davazad delete: SPIEL.ZIP: läßt sich nicht löschen", 0), 0u) << run.standardError;
  std::system(("chattr -i '" + file + "'").c_str());
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(ReadFileBytes(board.root / "FILES/A1/FILE.BBS"), before);
}

// A source list that cannot be replaced (its folder read-only, as on a CD; a
// second name): found before any file goes, and nothing is moved or deleted.
TEST(PassCommands, NothingGoesWhenTheSourceListCannotFollow) {
  struct Case {
    const char* name;
    std::function<void(const TestBoard&)> spoil, mend;
    const char* why;
  } cases[] = {
      {"read-only folder",
       [](const TestBoard& b) {
         fs::permissions(b.root / "FILES/A1", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       },
       [](const TestBoard& b) { fs::permissions(b.root / "FILES/A1", fs::perms::owner_write, fs::perm_options::add); },
       "läßt sich nicht schreiben"},
      {"second name",
       [](const TestBoard& b) { fs::create_hard_link(b.root / "FILES/A1/FILE.BBS", b.root / "ZWEITE.BBS"); },
       [](const TestBoard&) {}, "hat einen zweiten Namen (harter Link)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard board;
    WritePassBoard(board);
    const std::string before = ReadFileBytes(board.root / "FILES/A1/FILE.BBS");
    const std::string target = ReadFileBytes(board.root / "FILES/A2/FILE.BBS");
    c.spoil(board);
    CronRun run = Cron(board, {"move", "1", "2", "SPIEL.ZIP"});
    EXPECT_EQ(run.status, 74);
    EXPECT_EQ(run.standardError, "davazad move: die file.bbs der Ursprungs-Area C:\\FILES\\A1\\FILE.BBS " +
                                     std::string(c.why) + ", es wird nichts verschoben\n");
    run = Cron(board, {"delete", "1", "SPIEL.ZIP", "ANDERE.ZIP"});
    EXPECT_EQ(run.status, 74);
    EXPECT_EQ(run.standardError, "davazad delete: die file.bbs der Ursprungs-Area C:\\FILES\\A1\\FILE.BBS " +
                                     std::string(c.why) + ", es wird nichts gelöscht\n");
    c.mend(board);
    EXPECT_TRUE(fs::exists(board.root / "FILES/A1/SPIEL.ZIP"));
    EXPECT_TRUE(fs::exists(board.root / "FILES/A1/ANDERE.ZIP"));
    EXPECT_FALSE(fs::exists(board.root / "FILES/A2/SPIEL.ZIP"));
    EXPECT_EQ(ReadFileBytes(board.root / "FILES/A1/FILE.BBS"), before);
    EXPECT_EQ(ReadFileBytes(board.root / "FILES/A2/FILE.BBS"), target);
  }
}
