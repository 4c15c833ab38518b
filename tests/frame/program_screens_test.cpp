// The program's own screens: the desktop under the menu bar and the farewell.
#include "frame/program_screens.h"

#include <gtest/gtest.h>

#include "screen/text_screen.h"
#include "support/in_process.h"
#include "tests/screen/dumping_script.h"

namespace {

// The farewell's frame: rows 8-15, columns 20-60, style 2, as every box.
const std::string kTop = "╓───────────────────────────────────────╖";
const std::string kBottom = "╙───────────────────────────────────────╜";

std::string Centred(const std::string& text) {
  int before = (80 - static_cast<int>(text.size())) / 2 - 20;
  return "║" + std::string(before, ' ') + text + std::string(39 - before - text.size(), ' ') + "║";
}

// The main screen built from its rules, independent of the drawing code.
TEST(MainScreen, WholeScreenAndAttributes) {
  UseScriptKeys("");
  MoveCursor(1, 1);
  PutText("row one stays");
  MoveCursor(25, 1);
  PutText("row 25 stays");
  DrawMainScreen();
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      std::string glyph;
      int attribute = 0x07;
      if (row == 2 || row == 24) glyph = "▄", attribute = 0x78;
      if (row >= 3 && row <= 23) glyph = "▒", attribute = 0x7F;
      bool inBox = row >= 19 && row <= 21 && column >= 59 && column <= 75;
      bool shadow =
          (row >= 20 && row <= 22 && (column == 76 || column == 77)) || (row == 22 && column >= 61 && column <= 77);
      if (inBox) attribute = row == 20 && column >= 61 && column <= 73 ? 0x7F : 0x70;
      if (shadow) attribute = 0x07;
      if (row == 1 || row == 25) continue;
      if (!inBox) {
        ASSERT_EQ(ScreenText(row, column, 1), glyph) << row << "," << column;
      }
      ASSERT_EQ(AttributeAt(row, column), attribute) << row << "," << column;
    }
  }
  EXPECT_EQ(ScreenText(19, 59, 17), "╓───────────────╖");
  EXPECT_EQ(ScreenText(20, 59, 17), "║ DAVazad 1.07ß ║");
  EXPECT_EQ(ScreenText(21, 59, 17), "╙───────────────╜");
  EXPECT_EQ(AttributeAt(20, 61), 0x7F);
  EXPECT_EQ(AttributeAt(20, 60), 0x70);
  EXPECT_EQ(ScreenText(1, 1, 14), "row one stays ");
  EXPECT_EQ(ScreenText(25, 1, 13), "row 25 stays ");
}

TEST(ExitScreen, FarewellThenClearedScreenAndNormalEnd) {
  DumpingScript script("<dump><wait 3>");
  SetColour(14, 1);
  ClearScreen();
  int status = ExitStatusOf([&] { ExitScreen(); });
  EXPECT_EQ(status, 0);
  for (int row = 1; row <= 25; ++row) {
    ASSERT_EQ(ScreenRow(row), std::string(80, ' '));
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(AttributeAt(row, column), 0x07);
  }
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);

  auto dumps = script.Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  const ScreenDump& box = dumps[0];
  EXPECT_EQ(box.Text(8, 20, 41), kTop);
  EXPECT_EQ(box.Text(10, 20, 41), Centred("Thank's for using"));
  EXPECT_EQ(box.Text(13, 20, 41), Centred(" DAVAzad "));
  EXPECT_EQ(box.Text(15, 20, 41), kBottom);
  EXPECT_EQ(box.Attribute(10, 32), 0x7C);
  EXPECT_EQ(box.Attribute(13, 36), 0x7F);
  EXPECT_EQ(box.Attribute(9, 21), 0x70);
  EXPECT_EQ(box.Attribute(16, 22), 0x00);
  EXPECT_EQ(box.Text(16, 22, 1), "█");
  EXPECT_EQ(box.Attribute(2, 1), 0x1E);
}

}  // namespace
