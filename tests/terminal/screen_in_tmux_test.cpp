// The screen in a real terminal: glyphs, colours, size, suspend and the ways the
// program ends.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "tests/terminal/tmux_session.h"

namespace {

std::string RowWithEscapes(const TmuxSession& session, int row) {
  std::string r = std::to_string(row - 1);
  return session.Tmux("capture-pane -p -e -S " + r + " -E " + r);
}

struct LookCase {
  const char* term;
  const char* environment;
  std::vector<std::pair<int, std::string>> fragments;  // row, text its escapes contain
};

const std::string kGlyphLine = "Zeichen: ░▒▓█▄▀ ╔═╦═╗║╚╝ ┌─┬─┐│└┘ ├┼┤ äöüÄÖÜß ☺♥►⌂";

TEST(ScreenInTerminal, GlyphsAndColoursFollowTheTerminal) {
  const LookCase cases[] = {
      // 16 colours: light cyan (11) on PC red (4), white (15) on PC blue (1)
      {"tmux-256color", "LC_ALL=C.UTF-8", {{1, "\x1b[97m\x1b[44m"}, {25, "\x1b[96m\x1b[41m"}, {25, kGlyphLine}}},
      // 8 colours: bright foregrounds as bold
      {"xterm", "LC_ALL=C.UTF-8", {{1, "\x1b[1m\x1b[37m"}, {25, "\x1b[1m\x1b[36m"}, {25, kGlyphLine}}},
      // monochrome: a bar on a coloured background reverse and underlined, a bright foreground bold
      {"tmux-256color",
       "LC_ALL=C.UTF-8 NO_COLOR=1",
       {{1, "\x1b[1;4;7m" + std::string(20, ' ') + "DavAzad"}, {25, "\x1b[1;4;7m" + std::string(15, ' ') + "Zeichen"}}},
      // no UTF-8: boxes through the terminal's line drawing, German letters written out
      {"tmux-256color",
       "LC_ALL=C",
       {{25, "\x0ehaa000\x0f \x0elqwqkxmj\x0f \x0elqwqkxmj\x0f \x0etnu\x0f aeoeueAeOeUess ??\x0e+\x0f?"}}},
  };
  for (const LookCase& c : cases) {
    TmuxSession session(KeyTestCommand(c.term, c.environment));
    ASSERT_TRUE(session.WaitForText("Zeichen")) << c.term << " " << c.environment;
    for (const auto& [row, fragment] : c.fragments)
      EXPECT_NE(RowWithEscapes(session, row).find(fragment), std::string::npos)
          << c.term << " " << c.environment << " row " << row << ": " << RowWithEscapes(session, row);
  }
}

TEST(ScreenInTerminal, ASmallTerminalShowsANoticeUntilItIsLargeEnough) {
  TmuxSession session(KeyTestCommand("tmux-256color", "LC_ALL=C.UTF-8"), 60, 20);
  ASSERT_TRUE(session.WaitForRow(1, "Terminal zu klein: 60x20, gebraucht 80x25"));
  session.Tmux("resize-window -x 81 -y 26");
  EXPECT_TRUE(session.WaitForText("Tastentest"));
  EXPECT_TRUE(session.WaitForText("Zeichen"));
  session.SendKeys("Up");
  EXPECT_TRUE(session.WaitForText("NUL 72  (Up)"));
}

TEST(ScreenInTerminal, CtrlZSuspendsAndFgRepaintsEverything) {
  TmuxSession session("PS1='$ ' exec bash --norc --noprofile -i");
  ASSERT_TRUE(session.WaitForText("$"));
  session.SendText(KeyTestCommand("tmux-256color", "LC_ALL=C.UTF-8").substr(5));  // without exec
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForText("Tastentest"));
  session.SendKeys("Up");
  ASSERT_TRUE(session.WaitForText("NUL 72  (Up)"));
  session.SendKeys("C-z");
  ASSERT_TRUE(TmuxSession::WaitUntil([&] {
    return session.Capture().find("Tastentest") == std::string::npos && session.Format("#{alternate_on}") == "0";
  }));
  session.SendText("fg");
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForText("Zeichen"));
  EXPECT_TRUE(session.WaitForText("NUL 72  (Up)"));
  EXPECT_TRUE(session.WaitForText("Tastentest"));
  session.SendKeys("Down");
  EXPECT_TRUE(session.WaitForText("NUL 80  (Down)"));
}

TEST(ScreenInTerminal, SignalsEndTheProgramWithTheTerminalRestored) {
  struct SignalCase {
    const char* how;
    int signal;  // sent with kill; 0: Ctrl+C typed
    int status;
  };
  // SIGBUS stands for a mapped file cut short by another program: it cannot be
  // survived, and its handler gives the terminal back by itself and ends the run
  // with the failure status, as a file that could not be read.
  const SignalCase cases[] = {
      {"SIGTERM", SIGTERM, 143}, {"SIGHUP", SIGHUP, 129}, {"Ctrl+C", 0, 130}, {"SIGBUS", SIGBUS, 74}};
  for (const SignalCase& c : cases) {
    TmuxSession session(KeyTestInShell("tmux-256color", "LC_ALL=C.UTF-8"));
    ASSERT_TRUE(session.WaitForText("Tastentest"));
    ASSERT_EQ(session.Format("#{alternate_on} #{cursor_flag}"), "1 0");
    if (c.signal)
      kill(ChildOf(session.ProgramPid()), c.signal);
    else
      session.SendKeys("C-c");
    EXPECT_TRUE(session.WaitForText("rc=" + std::to_string(c.status))) << c.how << "\n" << session.Capture();
    // Back on the normal screen with the cursor shown.
    EXPECT_EQ(session.Format("#{alternate_on} #{cursor_flag}"), "0 1") << c.how;
  }
}

TEST(ScreenInTerminal, AHangUpWithNoTerminalLeftEndsTheProgram) {
  pid_t pid;
  {
    TmuxSession session(KeyTestCommand("tmux-256color", "LC_ALL=C.UTF-8"));
    ASSERT_TRUE(session.WaitForText("Tastentest"));
    pid = session.ProgramPid();
  }  // the terminal goes away with the server
  EXPECT_TRUE(TmuxSession::WaitUntil([&] { return kill(pid, 0) != 0; }));
}

TEST(ScreenInTerminal, AnUnaddressableTerminalIsNamedAndRefused) {
  TmuxSession session(KeyTestInShell("dumb"));
  ASSERT_TRUE(session.WaitForText("rc=2"));
  EXPECT_EQ(session.Row(1), "davazad: TERM=dumb setzt keinen Cursor; nötig ist ein Vollbild-Terminal");
}

// A type the terminal database lacks is shown through a close entry it has, and
// one line, still there after the end, says which and where the type's own is.
TEST(ScreenInTerminal, AnUnknownTerminalTypeGetsACloseEntryAndALineAboutIt) {
  TmuxSession session(KeyTestInShell("no-such-terminal"), 120, 25);
  ASSERT_TRUE(session.WaitForText("Tastentest")) << session.Capture();
  session.SendKeys("Up");
  EXPECT_TRUE(session.WaitForText("NUL 72  (Up)")) << session.Capture();
  session.SendKeys("Escape");
  EXPECT_TRUE(session.WaitForText("27  (Esc)")) << session.Capture();
  session.SendKeys("Escape");
  ASSERT_TRUE(session.WaitForText("rc=0")) << session.Capture();
  EXPECT_EQ(session.Row(1),
            "davazad: Terminaltyp no-such-terminal unbekannt, nehme xterm (Paket ncurses-term kennt ihn)");
}

}  // namespace
