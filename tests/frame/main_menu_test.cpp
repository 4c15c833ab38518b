// The program's main menu on the menu bar: its codes, the program end, the shell
// of "D^os" and the golden screens.
#include "frame/main_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "dos/dos_world.h"
#include "frame/program_screens.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "support/in_process.h"
#include "tests/screen/dumping_script.h"

namespace {

// The main loop's screen before the menu: main screen, status text 1, saved.
ScreenArray PrepareMainScreen() {
  DrawMainScreen();
  ShowStatusLine(1);
  ScreenArray mainScreen(kScreenArraySize, 0);
  SaveScreenRows(1, 25, mainScreen);
  return mainScreen;
}

TEST(MainMenu, MenuCodes) {
  DosWorld dos;
  struct Case {
    std::string keys;
    int code;
  } cases[] = {
      {"f<Return>", 11},
      {"fb", 12},
      {"fa", 13},
      {"fe", 14},
      {"m<Return>", 21},
      {"ma", 21},
      {"dt", 31},
      {"ds", 32},
      {"d<End><Return>", 33},
      {"<Esc>f<Esc>m<Return>", 21},
      {"e<Right>b", 12},
      {"ed<Home>o<Esc>f<Return>", 11},
  };
  for (const auto& c : cases) {
    UseScriptKeys(c.keys);
    EXPECT_EQ(MainMenu(dos, PrepareMainScreen()), c.code) << c.keys;
  }
}

// "^Programm-Ende" and "Q" in the bar or a pull-down end the program through the
// farewell box, on a cleared screen, with status 0.
TEST(MainMenu, ProgramEndThroughTheExitScreen) {
  for (const std::string keys : {"ep", "e<Return>", "q", "Q", "<Right>q", "dQ", "e<Down>q"}) {
    DosWorld dos;
    DumpingScript script(keys + "<dump><wait 3>");
    const ScreenArray mainScreen = PrepareMainScreen();
    int status = ExitStatusOf([&] { MainMenu(dos, mainScreen); });
    EXPECT_EQ(status, 0) << keys;
    EXPECT_EQ(ScreenRow(1), std::string(80, ' ')) << keys;
    EXPECT_EQ(AttributeAt(12, 40), 0x07) << keys;
    const std::vector<ScreenDump> dumps = script.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << keys;
    EXPECT_EQ(dumps[0].Text(10, 21, 39), std::string(11, ' ') + "Thank's for using" + std::string(11, ' ')) << keys;
  }
}

TEST(MainMenu, ShellScreen) {
  UseScriptKeys("");
  SetColour(14, 1);
  ClearScreen();
  ShowShellScreen();
  const std::string banner = "   Zurück zum Programm DAVAzad  ";
  EXPECT_EQ(ScreenRow(1), std::string(24, ' ') + banner + std::string(24, ' '));
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(AttributeAt(1, column), 0x3F) << column;
  EXPECT_EQ(ScreenRow(2), std::string(80, ' '));
  EXPECT_EQ(ScreenRow(3), std::string(30, ' ') + "   >  E X I T  <   " + std::string(31, ' '));
  for (int column = 1; column <= 80; ++column)
    ASSERT_EQ(AttributeAt(3, column), column >= 31 && column <= 49 ? 0x4F : 0x07) << column;
  for (int row = 4; row <= 25; ++row) ASSERT_EQ(ScreenRow(row), std::string(80, ' ')) << row;
  EXPECT_EQ(AttributeAt(25, 80), 0x07);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(TheScreen().CurrentAttribute(), 0x07);
}

TEST(MainMenu, ShellReturnsToTheSavedScreenAndTheMenu) {
  DosWorld dos;
  const char* oldShell = std::getenv("SHELL");
  const std::string savedShell = oldShell ? oldShell : "";
  setenv("SHELL", "/bin/true", 1);
  UseScriptKeys("eo<Esc>");
  const ScreenArray mainScreen = PrepareMainScreen();
  int status = ExitStatusOf([&] { MainMenu(dos, mainScreen); });
  if (oldShell)
    setenv("SHELL", savedShell.c_str(), 1);
  else
    unsetenv("SHELL");
  EXPECT_EQ(status, 3);  // the script ran out in the menu after the shell
  for (int offset = 160; offset < 4000; ++offset)
    ASSERT_EQ(TheScreen().Byte(offset), mainScreen[static_cast<std::size_t>(offset)]) << offset;
  EXPECT_EQ(ScreenText(1, 1, 8), " Files  ");
  EXPECT_EQ(AttributeAt(1, 2), 0x4F);
}

// The whole main screen with the bar, then with the Files pull-down open, against
// the golden dumps (regenerate with DAVAZAD_WRITE_GOLDEN=1 and review by eye).
TEST(MainMenu, GoldenScreens) {
  DumpingScript script("<dump>f<dump><Esc>");
  PrepareMainScreen();
  EXPECT_EQ(MenuBar(MainMenuDefinition()), MenuBarChoice{});
  std::vector<ScreenDump> dumps = script.Dumps();
  ASSERT_EQ(dumps.size(), 3u);
  std::string text;
  for (int i = 0; i < 2; ++i) {
    for (const auto& row : dumps[static_cast<std::size_t>(i)].rows) text += row + "\n";
    text += "--\n";
    for (const auto& row : dumps[static_cast<std::size_t>(i)].attributes) text += row + "\n";
    text += "==\n";
  }
  const std::string golden = std::string(DAVAZAD_SOURCE_DIR) + "/tests/frame/golden/main_menu.txt";
  if (std::getenv("DAVAZAD_WRITE_GOLDEN")) WriteFileBytes(golden, text);
  EXPECT_EQ(text, ReadFileBytes(golden));
}

}  // namespace
