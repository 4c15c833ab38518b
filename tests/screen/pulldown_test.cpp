#include "screen/pulldown.h"

#include <gtest/gtest.h>

#include "dos/cp437.h"
#include "screen/text_screen.h"
#include "support/in_process.h"
#include "terminal/cell_screen.h"
#include "terminal/console.h"
#include "tests/screen/dumping_script.h"

namespace {

// Each pair is foreground, then background, and shows up as background * 16 + foreground: 0x70,
// 0x4F and 0x7F in the checks below.
const ColourPair kNormal{0, 7};
const ColourPair kHighlight{15, 4};
const ColourPair kHotkey{15, 7};

MenuItems FilesMenu() {
  return {{},
          {"", "^Files von Datenträger"_dos, "File ^Bearbeiten", "FileAreas-^AlphaSort", "^Export Verzeichnisse"_dos}};
}

// The menu bar's values for the Files pull-down: list columns 3 to 23 from row 3.
int SelectInFiles() {
  return PullDownSelect(FilesMenu(), {.menu = 1, .count = 4, .alignment = "L", .left = 3, .right = 23, .top = 3});
}

// Every item row: the bar from column 2, 23 wide, and the hot-key letter.
void ExpectItemRows(int highlighted) {
  const char* texts[] = {"Files von Datenträger", "File Bearbeiten", "FileAreas-AlphaSort", "Export Verzeichnisse"};
  const int hotkeyColumns[] = {3, 8, 13, 3};
  for (int item = 1; item <= 4; ++item) {
    int row = 2 + item;
    std::string text = texts[item - 1];
    int glyphs = item == 1 ? 21 : static_cast<int>(text.size());
    EXPECT_EQ(ScreenText(row, 2, 23), " " + text + std::string(22 - glyphs, ' ')) << item;
    for (int column = 2; column <= 24; ++column) {
      int expected = item == highlighted ? 0x4F : column == hotkeyColumns[item - 1] ? 0x7F : 0x70;
      ASSERT_EQ(AttributeAt(row, column), expected) << "item " << item << " column " << column;
    }
  }
  EXPECT_EQ(AttributeAt(3, 25), 0x07);
}

// Up from item 1 wraps to 4, and a fourth Down wraps back to 1. A hot key selects without Return
// in either case and moves the bar. Keys without a meaning here sound one tone each and leave the
// bar alone.
TEST(PullDownSelect, KeysAndResults) {
  struct Case {
    std::string keys;
    int result;
    int highlighted;
    int tones;
  } cases[] = {
      {"<Return>", 1, 1, 0},
      {"<Down><Return>", 2, 2, 0},
      {"<Up><Return>", 4, 4, 0},
      {"<Down><Down><Down><Down><Return>", 1, 1, 0},
      {"<PgDn><Return>", 4, 4, 0},
      {"<End><Up><Return>", 3, 3, 0},
      {"<End><PgUp><Return>", 1, 1, 0},
      {"<Down><Home><Return>", 1, 1, 0},
      {"b", 2, 2, 0},
      {"<Down><Down>B", 2, 2, 0},
      {"e", 4, 4, 0},
      {"<Down>x<Return>", 2, 2, 1},
      {"<F1><Ins><Tab>ä<Return>", 1, 1, 4},
      {"<Down><Esc>", 27, 2, 0},
      {"<Left>", -99, 1, 0},
      {"<Right>", -98, 1, 0},
  };
  for (const auto& c : cases) {
    DumpingScript script(c.keys);
    EXPECT_EQ(SelectInFiles(), c.result) << c.keys;
    ExpectItemRows(c.highlighted);
    EXPECT_EQ(script.Dumps().back().tones, c.tones) << c.keys;
  }
}

// "Q" is handed back at once, the items as they stood.
TEST(PullDownSelect, QuitIsHandedBack) {
  struct Case {
    std::string keys;
    int highlighted;
  } cases[] = {{"q", 1}, {"<Down>Q", 2}};
  for (const auto& c : cases) {
    UseScriptKeys(c.keys);
    EXPECT_EQ(SelectInFiles(), pulldown_result::kQuit) << c.keys;
    ExpectItemRows(c.highlighted);
  }
}

TEST(PullDownSelect, LastOfDuplicateHotkeysWins) {
  MenuItems items = {{}, {}, {"", "^Alpha", "^Beta", "^anton", "ohne"}};
  UseScriptKeys("a");
  EXPECT_EQ(PullDownSelect(items, {.menu = 2, .count = 4, .alignment = "l", .left = 10, .right = 20, .top = 5}), 3);
  EXPECT_EQ(AttributeAt(7, 9), 0x4F);
  EXPECT_EQ(AttributeAt(5, 10), 0x7F);  // "Alpha" back in normal mode, its hot key bright
  EXPECT_EQ(AttributeAt(5, 11), 0x70);
  UseScriptKeys("o<Return>");
  EXPECT_EQ(PullDownSelect(items, {.menu = 2, .count = 4, .alignment = "L", .left = 10, .right = 20, .top = 5}), 1);
}

TEST(PullDownSelect, RejectedInputsDrawNothing) {
  struct Case {
    std::string alignment;
    int left, right, top;
  } cases[] = {{"X", 3, 23, 3}, {"", 3, 23, 3}, {"L", 0, 23, 3}, {"C", 3, 81, 3}, {"R", 3, 23, 0}, {"L", 3, 23, 25}};
  for (const auto& c : cases) {
    UseScriptKeys("<Return>");
    CellScreen before = TheScreen();
    EXPECT_EQ(PullDownSelect(
                  FilesMenu(),
                  {.menu = 1, .count = 4, .alignment = c.alignment, .left = c.left, .right = c.right, .top = c.top}),
              0)
        << c.alignment << c.left << "," << c.right << "," << c.top;
    EXPECT_EQ(TheScreen().bytes, before.bytes);
    EXPECT_EQ(ReadKey(), "\r");
  }
}

TEST(PullDownSelect, AlignmentColumns) {
  MenuItems items = {{}, {"", "^ab", "^cdefg"}};
  struct Case {
    std::string alignment;
    int firstColumn;   // of "ab" (length 3 with the marker)
    int secondColumn;  // of "cdefg" (length 6)
  } cases[] = {{"L", 10, 10}, {"r", 27, 24}, {"C", 18, 17}};
  for (const auto& c : cases) {
    UseScriptKeys("<Return>");
    PullDownSelect(items, {.menu = 1, .count = 2, .alignment = c.alignment, .left = 10, .right = 30, .top = 4});
    EXPECT_EQ(ScreenText(4, c.firstColumn, 2), "ab") << c.alignment;
    EXPECT_EQ(ScreenText(5, c.secondColumn, 5), "cdefg") << c.alignment;
    // The bar always starts at left - 1 and is 7 wide.
    EXPECT_EQ(AttributeAt(4, 9), 0x4F);
    EXPECT_EQ(AttributeAt(5, 9), 0x70);
    EXPECT_EQ(AttributeAt(5, 15), 0x70);
  }
}

TEST(PrintHotkeyText, Modes) {
  UseScriptKeys("");
  SetColour(0, 7);
  MoveCursor(2, 1);
  PrintHotkeyText("D^os^", kHotkey, kHighlight, kNormal, '^', 1);
  EXPECT_EQ(TheScreen().CurrentAttribute(), 0x7F);  // the trailing marker's colour, nothing after it
  SetColour(15, 4);
  MoveCursor(3, 1);
  // Mode 2 still removes the marker but gives the letter after it no colour of its own.
  PrintHotkeyText("D^os", kHotkey, kHighlight, kNormal, '^', 2);
  EXPECT_EQ(ScreenText(2, 1, 4), "Dos ");
  EXPECT_EQ(ScreenText(3, 1, 4), "Dos ");
  EXPECT_EQ((std::vector<int>{AttributeAt(2, 1), AttributeAt(2, 2), AttributeAt(2, 3), AttributeAt(2, 4)}),
            (std::vector<int>{0x70, 0x7F, 0x70, 0x07}));
  EXPECT_EQ((std::vector<int>{AttributeAt(3, 1), AttributeAt(3, 2), AttributeAt(3, 3)}),
            (std::vector<int>{0x4F, 0x4F, 0x4F}));
}

}  // namespace
