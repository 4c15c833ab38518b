#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include "support/in_process.h"
#include "terminal/dos_keys.h"

TEST(TextScreen, PrintCenteredColumns) {
  UseScriptKeys("");
  struct Case {
    int length;
    int column;
  } cases[] = {{80, 1}, {79, 1}, {1, 40}, {41, 20}, {39, 21}};
  for (const auto& c : cases) {
    PrintCentered(std::string(c.length, 'x'), 5);
    // A text that ends in column 80 leaves the cursor there, since column 81 does not exist.
    EXPECT_EQ(CursorColumn(), std::min(80, c.column + c.length)) << c.length;
    EXPECT_EQ(CharAt(5, c.column), 'x') << c.length;
    if (c.column > 1) {
      EXPECT_EQ(CharAt(5, c.column - 1), ' ') << c.length;
    }
    // Row 5 is blanked again so that the next, shorter text can be checked for a blank on its
    // left.
    MoveCursor(5, 1);
    PutText(std::string(80, ' '));
  }
}

TEST(TextScreen, WritingTheLastCellDoesNotScroll) {
  UseScriptKeys("");
  MoveCursor(1, 1);
  PutText("top");
  SetColour(14, 1);
  MoveCursor(25, 1);
  PutText(std::string(80, '#'));
  EXPECT_EQ(ScreenText(1, 1, 3), "top");
  EXPECT_EQ(ScreenRow(25), std::string(80, '#'));
  EXPECT_EQ(AttributeAt(25, 80), 0x1E);
}

TEST(TextScreen, PutTextWithLineEndMovesToNextRow) {
  UseScriptKeys("");
  MoveCursor(3, 10);
  PutText("ab", true);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST(TextScreen, SavedRowsComeBackExactly) {
  UseScriptKeys("");
  SetColour(15, 4);
  for (int r = 1; r <= 25; ++r) {
    MoveCursor(r, 1);
    PutText(std::string(80, static_cast<char>('A' + r % 26)));
  }
  ScreenArray buffer(kScreenArraySize, 0);
  SaveScreenRows(1, 25, buffer);
  CellScreen before = TheScreen();
  SetColour(0, 7);
  ClearScreen();
  MoveCursor(1, 1);
  PutText("changed row one");
  RestoreScreenRows(2, 25, buffer);
  EXPECT_EQ(ScreenText(1, 1, 15), "changed row one");
  for (int r = 2; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(TheScreen().CharAt(r, c), before.CharAt(r, c));
      ASSERT_EQ(TheScreen().AttributeAt(r, c), before.AttributeAt(r, c));
    }
}

TEST(TextScreen, RectanglesArePackedRowByRow) {
  UseScriptKeys("");
  EXPECT_EQ(ScreenRectSize(1, 25, 2, 8), 25 * 7 * 2);
  MoveCursor(3, 5);
  SetColour(1, 2);
  PutText("XY");
  ScreenArray rect;
  SaveScreenRect(5, 6, 3, 4, rect);
  EXPECT_EQ(rect[0], 'X');
  EXPECT_EQ(rect[1], 0x21);
  EXPECT_EQ(rect[2], 'Y');
  EXPECT_EQ(rect[4], ' ');
  SetColour(7, 0);
  ClearScreen();
  RestoreScreenRect(5, 6, 3, 4, rect);
  EXPECT_EQ(ScreenText(3, 5, 2), "XY");
  EXPECT_EQ(AttributeAt(3, 5), 0x21);
}

TEST(TextScreen, ForegroundAtFoldsTheBlinkBit) {
  UseScriptKeys("");
  SetAttributeAt(2, 2, 0x8E);
  SetAttributeAt(2, 3, 0x1E);
  // Blink counts as 16 on top of the low four bits: 0x8E gives 14 + 16 = 30, while the background
  // in 0x1E is ignored.
  EXPECT_EQ(ForegroundAt(2, 2), 30);
  EXPECT_EQ(ForegroundAt(2, 3), 14);
}

TEST(TextScreen, ColoursAndBackgroundOnlyForm) {
  UseScriptKeys("");
  SetColour(20, 1);  // blinking red on blue
  // Only the background changes; the blink bit and foreground 4 stay, which makes 0xB4.
  SetBackground(3);
  MoveCursor(1, 1);
  PutText("x");
  EXPECT_EQ(AttributeAt(1, 1), 0x80 | (3 << 4) | 4);
  MoveCursor(4, 7);
  MoveCursorToColumn(9);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 9);
}

TEST(TextScreen, ClearScreenUsesTheColoursAndHomesTheCursor) {
  UseScriptKeys("");
  SetColour(15, 1);
  MoveCursor(9, 9);
  ClearScreen();
  EXPECT_EQ(AttributeAt(25, 80), 0x1F);
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST(TextScreen, KeysAndUpperCasing) {
  UseScriptKeys("<Right>j<wait 3>");
  std::string right = ReadKey();
  EXPECT_EQ(right, ExtendedKey(77));
  EXPECT_EQ(UpperKey(right), right);
  EXPECT_EQ(UpperKey(ReadKey()), "J");
  double before = Clock();
  EXPECT_EQ(ReadKey(), "");  // the wait: no key, three seconds pass
  EXPECT_NEAR(Clock() - before, 3.0, 1e-9);
}

TEST(TextScreen, WaitKeyOrSecondsEndsOnKeyOrTime) {
  UseScriptKeys("<wait 2>x<wait 9>");
  double start = Clock();
  WaitKeyOrSeconds(5);  // the key after two seconds ends it
  EXPECT_NEAR(Clock() - start, 2.0, 1e-9);
  WaitKeyOrSeconds(5);  // nine seconds pass without a key
  // A lower bound only: two seconds up to the key plus the five-second limit.
  EXPECT_GE(Clock() - start, 7.0);
  double before = Clock();
  WaitKeyOrSeconds(5);  // the script is used up: the time passes
  EXPECT_NEAR(Clock() - before, 5.0, 1e-9);
}

TEST(TextScreen, TimedWaitLetsItsTimePassAfterAFinalDump) {
  // A dump is neither a key nor a delay, so the full two seconds must still pass.
  UseScriptKeys("<dump>");
  double start = Clock();
  WaitKeyOrSeconds(2);
  EXPECT_NEAR(Clock() - start, 2.0, 1e-9);
}
