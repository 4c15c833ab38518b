#include "screen/menu_bar.h"

#include <gtest/gtest.h>

#include "frame/main_menu.h"
#include "frame/program_screens.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "support/in_process.h"
#include "terminal/console.h"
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

// Counts characters by leaving out UTF-8 continuation bytes, whose top bits are 10: "Files von
// Datenträger" has 22 bytes but 21 glyphs.
int Glyphs(const std::string& utf8) {
  int count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

// Turns the attributes of the title row into one letter per column, so that a failed comparison
// shows the misplaced highlight; an unexpected attribute becomes '?' and matches no case.
std::string TitleAttributes() {
  std::string out;
  for (int column = 1; column <= 31; ++column) {
    int a = AttributeAt(1, column);
    out += a == 0x4F ? 'S' : a == 0x7F ? 'h' : a == 0x70 ? '.' : '?';
  }
  return out;
}

TEST(MenuBar, TitlesAndTheirHighlight) {
  struct Case {
    std::string keys;
    std::string attributes;  // columns 1-31: S selected, h hot key, . normal
  } cases[] = {
      {"<Esc>", ".SSSSS..h........h........h...."},
      {"<Left><Esc>", ".h......h........h........SSSS."},
      {"<End><Right><Esc>", ".SSSSS..h........h........h...."},
      {"<Right><Right><Esc>", ".h......h........SSSSSSS..h...."},
      {"<End><Home><Esc>", ".SSSSS..h........h........h...."},
      {"xz9\xC3\xA4<F1><Tab><Ins><Right><Esc>", ".h......SSSSSSS..h........h...."},
  };
  for (const auto& c : cases) {
    DumpingScript script(c.keys);
    const ScreenArray mainScreen = PrepareMainScreen();
    EXPECT_EQ(MenuBar(MainMenuDefinition()), MenuBarChoice{}) << c.keys;
    EXPECT_EQ(ScreenRow(1), " Files  Message  Diverse  Exit" + std::string(50, ' '));
    EXPECT_EQ(TitleAttributes(), c.attributes) << c.keys;
    EXPECT_EQ(AttributeAt(1, 80), 0x70);
    // Keys without meaning in the bar are ignored without a sound.
    const ScreenDump last = script.Dumps().back();
    EXPECT_EQ(last.tones + last.beeps, 0) << c.keys;
  }
}

// Each pull-down's window, list and shadow, and Esc putting the screen back.
TEST(MenuBar, PullDownGeometryAndEscRestores) {
  struct Case {
    std::string keys;
    int left, right, bottom;
    std::string firstItem;
  } cases[] = {
      {"f", 1, 25, 7, "Files von Datenträger"},
      {"<Return>", 1, 25, 7, "Files von Datenträger"},
      {"<Down>", 1, 25, 7, "Files von Datenträger"},
      {"M", 8, 29, 4, "MsGAreas-AlphaSort"},
      {"d", 17, 36, 6, "Tagesstatistik"},
      {"E", 26, 42, 5, "Programm-Ende"},
      {"<Left><Down>", 26, 42, 5, "Programm-Ende"},
  };
  for (const auto& c : cases) {
    DumpingScript script(c.keys + "<dump><Esc>");
    const ScreenArray mainScreen = PrepareMainScreen();
    EXPECT_EQ(MenuBar(MainMenuDefinition()), MenuBarChoice{}) << c.keys;
    // Everything under the pull-down and its shadow is back; row 1 shows the bar.
    for (int offset = 160; offset < 4000; ++offset)
      ASSERT_EQ(TheScreen().Byte(offset), mainScreen[static_cast<std::size_t>(offset)])
          << c.keys << " offset " << offset;

    const ScreenDump open = script.Dumps().front();
    const int width = c.right - c.left - 1;
    std::string horizontal;
    for (int i = 0; i < width; ++i) horizontal += "─";
    EXPECT_EQ(open.Text(2, c.left, width + 2), "┌" + horizontal + "┐") << c.keys;
    EXPECT_EQ(open.Text(c.bottom, c.left, width + 2), "└" + horizontal + "┘") << c.keys;
    EXPECT_EQ(open.Text(3, c.left, 2 + Glyphs(c.firstItem)), "│ " + c.firstItem) << c.keys;
    // The bar of item 1 covers the whole inside; item 1 at left + 2.
    for (int column = c.left + 1; column < c.right; ++column)
      ASSERT_EQ(open.Attribute(3, column), 0x4F) << c.keys << " column " << column;
    EXPECT_EQ(open.Attribute(3, c.left), 0x70);
    EXPECT_EQ(open.Attribute(3, c.right), 0x70);
    // Grey shadow right and below, the screen beyond untouched.
    EXPECT_EQ(open.Attribute(3, c.right + 1), 0x07) << c.keys;
    EXPECT_EQ(open.Attribute(c.bottom + 1, c.right + 2), 0x07) << c.keys;
    EXPECT_EQ(open.Attribute(c.bottom + 1, c.left + 2), 0x07) << c.keys;
    EXPECT_EQ(open.Attribute(2, c.right + 1), 0x78) << c.keys;
    EXPECT_EQ(open.Attribute(c.bottom + 1, c.left + 1), 0x7F) << c.keys;
    EXPECT_EQ(open.Attribute(c.bottom + 2, c.left + 2), 0x7F) << c.keys;
  }
}

TEST(MenuBar, ChoicesAndNeighbourMenus) {
  struct Case {
    std::string keys;
    MenuBarChoice result;
  } cases[] = {
      {"f<Return>", {1, 1}},
      {"fB", {1, 2}},
      {"f<End><Return>", {1, 4}},
      {"f<Right><Return>", {2, 1}},
      {"f<Left><Return>", {4, 1}},
      {"e<Right><Down><Return>", {1, 2}},
      {"d<Right><Right>a", {1, 3}},
      {"<Right><Right><Return><Up><Return>", {3, 3}},
      {"eo", {4, 2}},
      {"f<Esc>", {0, 0}},
  };
  for (const auto& c : cases) {
    UseScriptKeys(c.keys);
    PrepareMainScreen();
    EXPECT_EQ(MenuBar(MainMenuDefinition()), c.result) << c.keys;
  }
}

TEST(MenuBar, ChoiceLeavesThePullDownOnTheScreen) {
  UseScriptKeys("<Right><Return><Down><Return>");
  PrepareMainScreen();
  EXPECT_EQ(MenuBar(MainMenuDefinition()), (MenuBarChoice{.menu = 2, .item = 1}));
  EXPECT_EQ(ScreenText(2, 8, 22), "┌────────────────────┐");
  EXPECT_EQ(ScreenText(3, 8, 22), "│ MsGAreas-AlphaSort │");
  EXPECT_EQ(AttributeAt(3, 10), 0x4F);
  EXPECT_EQ(AttributeAt(1, 9), 0x4F);
}

// "Q" in the bar or in an open pull-down is handed back with the screen as it stood.
TEST(MenuBar, QuitFromBarOrPullDownIsHandedBack) {
  for (const std::string keys : {"<dump>q", "<dump>Q", "<Right><dump>q", "d<dump>Q", "e<Down><dump>q"}) {
    DumpingScript script(keys);
    PrepareMainScreen();
    EXPECT_EQ(MenuBar(MainMenuDefinition()), (MenuBarChoice{.quit = true})) << keys;
    const std::vector<ScreenDump> dumps = script.Dumps();
    ASSERT_EQ(dumps.size(), 2u) << keys;
    EXPECT_EQ(dumps[1].rows, dumps[0].rows) << keys;
    EXPECT_EQ(dumps[1].attributes, dumps[0].attributes) << keys;
  }
}

}  // namespace
