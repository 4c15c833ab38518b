// The setup form in a real terminal: a typed umlaut reaches davazad.cfg as its CP437
// byte, and the saved settings act at once in the main loop.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless.h"
#include "support/test_board.h"
#include "tests/terminal/tmux_session.h"

namespace fs = std::filesystem;

TEST(SetupInTerminal, TypedUmlautIsStoredAsCp437AndTheCopyPathActsAtOnce) {
  TestBoard board;
  const std::string cd = board.root / "CD";
  fs::create_directories(cd + "/TOOLS");
  WriteFileBytes(cd + "/TOOLS/PACKER.ZIP", "zip");
  WriteFileBytes(board.pb + "/filecfg.pro", "");  // the import opens the area table first
  const std::string command =
      "cd " + ShellQuote(board.root.Path()) +
      " && exec env TERM=tmux-256color DAVAZAD_DRIVES=" + ShellQuote("C=" + board.root.Path() + ";F=" + cd) +
      " ZEP='C:\\PROG' PB='C:\\PB' " + ShellQuote(DAVAZAD_BINARY);
  TmuxSession session(command);
  ASSERT_TRUE(session.WaitForText("Files")) << session.Capture();
  session.SendText("ds");  // Diverse, Setup
  ASSERT_TRUE(session.WaitForText("Copy-Laufwerk [F:\\]")) << session.Capture();
  session.SendText("f:\\tools");
  session.SendKeys("Down Down Down");
  session.SendText("bäh");
  ASSERT_TRUE(session.WaitForText(": bäh")) << session.Capture();
  session.SendKeys("F10");
  ASSERT_TRUE(session.WaitForText("Cursortasten")) << session.Capture();

  const std::string pad31(31, ' ');
  EXPECT_EQ(ReadFileBytes(board.prog + "/davazad.cfg"),
            "f:\\tools\\\r\nBOXINFO.TXT" + pad31 + "\r\n1  \r\n" + "b\x84h" + std::string(39, ' ') + "\r\n\r\n");

  // The import starts at the new copy path without a restart.
  session.SendText("ff");  // Files, Files von Datenträger
  EXPECT_TRUE(session.WaitForText("Laufwerk F:\\TOOLS\\")) << session.Capture();
  EXPECT_TRUE(session.WaitForText("PACKER.ZIP")) << session.Capture();
}
