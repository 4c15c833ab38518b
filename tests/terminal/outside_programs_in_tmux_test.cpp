// Outside programs started from the real binary in a real terminal: the user's
// editor on a file list, and the archivers of an import under the screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless.h"
#include "tests/probo/board_files.h"
#include "tests/terminal/tmux_session.h"
#include "tools/fixture/run_tool.h"

namespace fs = std::filesystem;

namespace {

// Drive C: with the program folder, the board and a download directory; F: a data carrier.
struct Board {
  TempDir root;
  std::string c = root / "c";
  std::string cd = root / "cd";
  Board() {
    for (const char* d : {"c/PROG", "c/PB", "c/DL/ZIEL", "cd"}) fs::create_directories(root / d);
    WriteAreaTable(c + "/PB/filecfg.pro", {{"Ziel", "C:\\PB\\ZIEL.BBS", "C:\\DL\\ZIEL"}});
    WriteFileBytes(c + "/PROG/davazad.cfg", "F:\\\r\nC:\\PROG\\BOXINFO.TXT\r\n1\r\n\r\n\r\n");
    WriteFileBytes(c + "/PROG/BOXINFO.TXT", "Die Box\r\n");
  }
  // The program in the pane, with more environment entries.
  std::string Command(const std::string& environment) const {
    return "cd " + ShellQuote(c) + " && exec env TERM=tmux-256color LC_ALL=C.UTF-8 " + environment +
           " DAVAZAD_DRIVES=" + ShellQuote("C=" + c + ";F=" + cd) + " ZEP='C:\\PROG' PB='C:\\PB' " +
           ShellQuote(DAVAZAD_BINARY);
  }
};

}  // namespace

TEST(OutsideProgramsInTerminal, NanoEditsAListWithItsUmlautsIntact) {
  Board board;
  WriteFileBytes(board.c + "/PB/ZIEL.BBS",
                 "GROSS.ZIP Gr\x94\xe1"
                 "e\r\n");  // "Größe" in CP437
  TmuxSession session(board.Command("VISUAL= EDITOR=nano"));
  ASSERT_TRUE(session.WaitForText("Files")) << session.Capture();
  session.SendText("fb");  // the file-area editor
  ASSERT_TRUE(session.WaitForText("[0001]")) << session.Capture();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForText("GROSS.ZIP Größe")) << session.Capture();
  session.SendKeys("F10");
  ASSERT_TRUE(session.WaitForText("ZIEL.BBS")) << session.Capture();  // nano's title
  EXPECT_TRUE(session.WaitForText("GROSS.ZIP Größe")) << session.Capture();
  session.SendKeys("End");
  session.SendText(" für Ärzte");
  session.SendKeys("C-o");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForText("Wrote")) << session.Capture();
  session.SendKeys("C-x");
  // Back in the list view, which shows the list read anew.
  ASSERT_TRUE(session.WaitForText("F10-Edit")) << session.Capture();
  EXPECT_TRUE(session.WaitForText("GROSS.ZIP Größe für Ärzte")) << session.Capture();
  EXPECT_EQ(ReadFileBytes(board.c + "/PB/ZIEL.BBS"),
            "GROSS.ZIP Gr\x94\xe1"
            "e f\x81r \x8erzte\r\n");
}

TEST(OutsideProgramsInTerminal, AnImportWithItsArchiversNeverSwitchesScreens) {
  Board board;
  TempDir stage;
  WriteFileBytes(stage / "FILE_ID.DIZ", "Ein Spiel\r\n");
  WriteFileBytes(stage / "SPIEL.EXE", "MZ");
  fixture::ToolOptions inStage;
  inStage.workingDirectory = stage.Path();
  ASSERT_EQ(fixture::RunTool({"zip", "-q", board.cd + "/SPIEL.ZIP", "FILE_ID.DIZ", "SPIEL.EXE"}, inStage).status, 0);
  TmuxSession session(board.Command(""));
  ASSERT_TRUE(session.WaitForText("Files")) << session.Capture();
  // Everything the program sends from here on, byte for byte.
  TempDir record;
  const std::string sent = record / "sent";
  session.Tmux("pipe-pane -O " + ShellQuote("cat >> " + ShellQuote(sent)));
  // The import: the file, area 1; the description is unpacked; date J, keep the
  // source, pack the box info J.
  session.SendKeys("Enter");
  session.SendText("f");
  ASSERT_TRUE(session.WaitForText("SPIEL.ZIP")) << session.Capture();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForText("[0001]")) << session.Capture();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForText("Soll File-Datum")) << session.Capture();
  session.SendText("J");
  ASSERT_TRUE(session.WaitForText("Ursprungs-File")) << session.Capture();
  session.SendText("N");
  ASSERT_TRUE(session.WaitForText("dazupacken")) << session.Capture();
  session.SendText("J");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return session.Capture().find("dazupacken") == std::string::npos; }));
  ASSERT_TRUE(TmuxSession::WaitUntil([&] {
    return fixture::RunTool({"unzip", "-l", board.c + "/DL/ZIEL/SPIEL.ZIP"}).output.find("BOXINFO.TXT") !=
           std::string::npos;
  }));
  session.Tmux("pipe-pane");
  EXPECT_EQ(ReadFileBytes(board.c + "/PB/ZIEL.BBS"), "SPIEL.ZIP Ein Spiel\r\n");
  const std::string bytes = ReadFileBytes(sent);
  EXPECT_NE(bytes.find("Soll File-Datum"), std::string::npos);  // the recording holds the import
  EXPECT_EQ(bytes.find("\x1b[?1049"), std::string::npos) << "a switch to the terminal's own screen and back";
  EXPECT_EQ(session.Format("#{alternate_on}"), "1");
}
