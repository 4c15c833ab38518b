// The file-area editor reached through the main menu of the real binary, headless.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "support/headless.h"
#include "tests/probo/board_files.h"

namespace fs = std::filesystem;

namespace {

struct Board {
  TempDir root;
  Board() {
    for (const char* d : {"PROG", "PB", "DL/SPIELE", "DL/TOOLS"}) fs::create_directories(root / d);
    WriteFileBytes(root / "PROG/davazad.cfg", "C:\\COPY\\\r\nBOXINFO.TXT\r\n1\r\n\r\n\r\n");
    std::vector<TestArea> areas = {{"Spiele", "C:\\PB\\SPIELE.BBS", "C:\\DL\\SPIELE"},
                                   {"Tools", "C:\\PB\\TOOLS.BBS", "C:\\DL\\TOOLS"}};
    for (int a = 3; a <= 40; ++a) areas.push_back({"Area " + std::to_string(a), "", ""});
    WriteAreaTable(root / "PB/filecfg.pro", areas);
    WriteFileBytes(root / "PB/SPIELE.BBS", "SPIEL.ZIP Ein Spiel\r\n+zwei\r\n+drei\r\nANDERE.ZIP x\r\n");
    WriteFileBytes(root / "DL/SPIELE/SPIEL.ZIP", "spiel");
    const timespec times[2] = {{820000000, 0}, {820000000, 0}};
    utimensat(AT_FDCWD, (root / "DL/SPIELE/SPIEL.ZIP").c_str(), times, 0);
  }
  HeadlessOptions Options() const {
    HeadlessOptions options;
    options.environment = {{"DAVAZAD_DRIVES", "C=" + root.Path()}, {"ZEP", "C:\\PROG"}, {"PB", "C:\\PB"}};
    options.workingDirectory = root.Path();
    return options;
  }
};

TEST(EditorThroughTheMenu, MovesAnEntryAndReopensTheListWhereItWasLeft) {
  Board board;
  // Area 1, mark three lines, Return, target area 2, J; Esc back to the menu; the
  // editor again: the list reopens on the target area 2; PgDn, 6 x Down, Esc; again: area 23.
  HeadlessRun run = RunHeadless(
      "fb<Return>   <Return><Down><Return>j<Esc>fb<dump><PgDn><Down><Down><Down><Down><Down><Down><Esc>"
      "fb<dump><Esc>Q",
      board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(ReadFileBytes(board.root / "PB/TOOLS.BBS"), "SPIEL.ZIP Ein Spiel\r\n+zwei\r\n+drei\r\n");
  EXPECT_EQ(ReadFileBytes(board.root / "PB/SPIELE.BBS"), "ANDERE.ZIP x\r\n");
  EXPECT_FALSE(fs::exists(board.root / "DL/SPIELE/SPIEL.ZIP"));
  struct stat st {};
  ASSERT_EQ(stat((board.root / "DL/TOOLS/SPIEL.ZIP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 820000000);
  ASSERT_GE(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[0].Text(7, 7, 14), "[0001]  Spiele");
  EXPECT_EQ(run.dumps[0].Attribute(7, 7), 0x70);
  EXPECT_EQ(run.dumps[0].Attribute(8, 7), 0x3f);
  EXPECT_EQ(run.dumps[1].Text(7, 7, 6), "[0016]");
  EXPECT_EQ(run.dumps[1].Text(14, 7, 6), "[0023]");
  EXPECT_EQ(run.dumps[1].Attribute(14, 7), 0x3f);
}

}  // namespace

TEST(EditorThroughTheMenu, AListPathThatNamesNoFileIsANoticeAndNothingIsMade) {
  // Opening such an area makes no file anywhere (the program folder is the
  // working place here) and says what is wrong; F10 and the rest stay unreached,
  // and the program goes on to its normal end.
  for (const std::string& listPath :
       {std::string("LISTE:"), std::string("C:"), std::string("C:\\PB\\.."), std::string("C:\\PB\\DA:RIN.BBS")}) {
    SCOPED_TRACE(listPath);
    Board board;
    WriteAreaTable(board.root / "PB/filecfg.pro", {{"Kaputt", listPath, "C:\\DL\\SPIELE"}});
    HeadlessOptions options = board.Options();
    options.workingDirectory = board.root / "PROG";
    std::set<std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(board.root.Path())) before.insert(entry.path());
    const HeadlessRun run = RunHeadless("fb<Return><dump><Return><F10><Esc><Esc>Q", options);
    EXPECT_EQ(run.status, 0) << run.standardError;
    ASSERT_FALSE(run.dumps.empty());
    bool told = false;
    for (const std::string& row : run.dumps[0].rows)
      told = told || row.find("Laufwerk/Pfad für die file.bbs") != std::string::npos;
    EXPECT_TRUE(told);
    std::set<std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(board.root.Path()))
      if (entry.path().filename() != "davazad.lck") after.insert(entry.path());
    before.erase(board.root / "PROG/davazad.lck");
    EXPECT_EQ(after, before);
  }
}
