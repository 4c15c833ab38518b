// The demo board in a real terminal that lacks something: colours, UTF-8, or the
// size the screen needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/headless.h"
#include "tests/terminal/tmux_session.h"
#include "tools/fixture/demo_board.h"

namespace fs = std::filesystem;

namespace {

// The demo board and the command that starts the program on it, in its own folder.
struct Demo {
  TempDir dir;
  fixture::DemoBoard board = fixture::WriteDemoBoard(dir / "bbs");
  std::string Command(const std::string& environment) const {
    std::string command = "cd " + ShellQuote(dir / "bbs/c/DAVAZAD") + " && exec env TERM=tmux-256color";
    for (const std::string& entry : board.environment) command += " " + ShellQuote(entry);
    return command + " " + environment + " " + ShellQuote(DAVAZAD_BINARY);
  }
  std::string File(const std::string& name) const { return dir / ("bbs/c/FILES/SPIELE/" + name); }
};

// The escapes tmux gives for the first cell of a row: the look of the row's start.
std::string LookOfRow(const TmuxSession& session, int row) {
  std::string r = std::to_string(row - 1);
  std::string line = session.Tmux("capture-pane -p -e -S " + r + " -E " + r);
  std::string look;
  for (std::size_t at = 0; at < line.size() && line[at] == '\x1b';) {
    std::size_t end = line.find('m', at);
    look += line.substr(at + 1, end - at);
    at = end + 1;
  }
  return look;
}

// Area 1, "Spiele für DOS", in the file-area editor: its first line is the file
// SPIELE1.ARJ, "Kleines Werkzeug für große Aufgaben".
void OpenFirstFileList(const TmuxSession& session) {
  ASSERT_TRUE(session.WaitForText("Files")) << session.Capture();
  session.SendText("fb");
  ASSERT_TRUE(session.WaitForText("[0001]")) << session.Capture();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForText("SPIELE1.ARJ")) << session.Capture();
}

TEST(ReadableInTerminal, WithoutUtf8GermanLettersAreWrittenOut) {
  Demo demo;
  TmuxSession session(demo.Command("LC_ALL=C"));
  ASSERT_TRUE(session.WaitForText("Files")) << session.Capture();
  session.SendText("fb");
  EXPECT_TRUE(session.WaitForText("[0001]  Spiele fuer DOS")) << session.Capture();
  session.SendKeys("Enter");
  EXPECT_TRUE(session.WaitForText("Kleines Werkzeug fuer grosse Aufgaben")) << session.Capture();
  // The status line has no blank to spare after "Zurück": the key after it keeps its column.
  EXPECT_NE(session.Row(25).find("Esc-Zuruck Space-Markieren"), std::string::npos) << session.Row(25);
  EXPECT_NE(session.Row(25).find("Del-Loeschen"), std::string::npos) << session.Row(25);
}

TEST(ReadableInTerminal, WithoutColoursCursorBarAndMarksLookDifferent) {
  Demo demo;
  TmuxSession session(demo.Command("LC_ALL=C.UTF-8 NO_COLOR=1"));
  OpenFirstFileList(session);
  // Rows 4 to 7: SPIELE1.ARJ, its continuation, SPIELE2.ARJ, its continuation.
  ASSERT_EQ(session.Row(6).substr(0, 11), "SPIELE2.LZH");
  session.SendKeys("DC");  // delete mark on SPIELE1, the bar goes on
  session.SendKeys("Down");
  session.SendKeys("Space");  // move mark on SPIELE2, the bar on row 7
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return LookOfRow(session, 7) != ""; })) << session.Capture(true);
  std::string plain = LookOfRow(session, 5), deleteMark = LookOfRow(session, 4), moveMark = LookOfRow(session, 6),
              bar = LookOfRow(session, 7);
  session.SendKeys("Up");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return LookOfRow(session, 6) != moveMark; }));
  std::string moveBar = LookOfRow(session, 6);
  session.SendKeys("Up Up");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] { return LookOfRow(session, 4) != deleteMark; }));
  std::string deleteBar = LookOfRow(session, 4);

  EXPECT_EQ(plain, "");
  EXPECT_EQ(moveMark, "[1m");
  EXPECT_EQ(deleteMark, "[1;4m");
  EXPECT_EQ(bar, "[4;7m");
  EXPECT_EQ(moveBar, "[1;4;7m");
  EXPECT_EQ(deleteBar, "[1;7m");
}

TEST(ReadableInTerminal, KeysTypedWhileTheTerminalIsTooSmallAreNotActedOn) {
  Demo demo;
  TmuxSession session(demo.Command("LC_ALL=C.UTF-8"));
  OpenFirstFileList(session);
  session.SendKeys("DC Enter");  // delete mark on SPIELE1.ARJ, then the delete pass asks
  ASSERT_TRUE(session.WaitForText("jetzt löschen ?")) << session.Capture();

  session.Tmux("resize-window -x 60 -y 20");
  ASSERT_TRUE(session.WaitForRow(1, "Terminal zu klein: 60x20, gebraucht 80x25")) << session.Capture();
  session.SendText("j");
  session.SendKeys("Enter");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session.Tmux("resize-window -x 80 -y 25");
  EXPECT_TRUE(session.WaitForText("jetzt löschen ?")) << session.Capture();
  EXPECT_TRUE(fs::exists(demo.File("SPIELE1.ARJ")));

  // The question still waits for its answer.
  session.SendText("j");
  EXPECT_TRUE(TmuxSession::WaitUntil([&] { return !fs::exists(demo.File("SPIELE1.ARJ")); }));
}

}  // namespace
