#include "screen/boxes.h"

#include <gtest/gtest.h>

#include "terminal/console.h"
#include "screen/text_screen.h"
#include "screen/window.h"
#include "support/in_process.h"
#include "tests/screen/dumping_script.h"

namespace {

// The frame of every box: rows 8-15, columns 20-60, style 2.
const std::string kTop = "╓───────────────────────────────────────╖";
const std::string kSide = "║                                       ║";
const std::string kBottom = "╙───────────────────────────────────────╜";

std::string Centred(const std::string& text) {
  int before = (80 - static_cast<int>(text.size())) / 2 - 20;
  return "║" + std::string(before, ' ') + text + std::string(39 - before - text.size(), ' ') + "║";
}

void ExpectBoxRows(const std::vector<std::string>& inside) {
  EXPECT_EQ(ScreenText(8, 20, 41), kTop);
  for (int row = 9; row <= 14; ++row) EXPECT_EQ(ScreenText(row, 20, 41), inside[row - 9]) << row;
  EXPECT_EQ(ScreenText(15, 20, 41), kBottom);
}

TEST(MessageBox, KindsPromptsAndAnswers) {
  struct Case {
    int kind;
    std::string keys;
    int answer;
    std::string prompt;
    int promptAttribute;
    std::string leftOver;  // the next key after the box returned, "" for none
  } cases[] = {
      {2, "<Esc><Return>yn", 2, "[J/N]", 0x4F, ""},
      {2, "xj", 3, "[J/N]", 0x4F, ""},
      {2, "NJ", 2, "[J/N]", 0x4F, "J"},
      {5, "y<Esc>", 4, "[J/N/Esc]", 0x4F, ""},
      {5, "j", 3, "[J/N/Esc]", 0x4F, ""},
      {5, "<Return>n", 2, "[J/N/Esc]", 0x4F, ""},
      {3, "ab", -1, " Weiter mit Taste... ", 0x7F, "b"},
      {1, "ab", -1, "", 0, "b"},
      {4, "ab", -1, "", 0, "a"},
      {6, "ab", -1, "", 0, "a"},
      {9, "ab", -1, "", 0, "a"},
  };
  for (const auto& c : cases) {
    UseScriptKeys(c.keys);
    int answer = -1;
    MessageBox(c.kind, answer, "Erste Zeile", "", "Dritte");
    EXPECT_EQ(answer, c.answer) << "kind " << c.kind << " keys " << c.keys;
    ExpectBoxRows({kSide, Centred("Erste Zeile"), kSide, Centred("Dritte"), kSide,
                   c.prompt.empty() ? kSide : Centred(c.prompt)});
    EXPECT_EQ(AttributeAt(10, 35), 0x3F);
    EXPECT_EQ(AttributeAt(10, 34), 0x30);
    EXPECT_EQ(AttributeAt(9, 20), 0x30);
    // Solid shadow 0: black blocks on black.
    EXPECT_EQ(CharAt(16, 22), 219);
    EXPECT_EQ(AttributeAt(16, 22), 0x00);
    if (!c.prompt.empty()) {
      int column = (80 - static_cast<int>(c.prompt.size())) / 2 + 1;
      EXPECT_EQ(AttributeAt(14, column), c.promptAttribute) << c.kind;
    }
    if (c.leftOver.empty()) {
      EXPECT_THROW(ReadKey(), ProgramExit) << c.kind;
    } else {
      EXPECT_EQ(ReadKey(), c.leftOver) << c.kind;
    }
  }
}

TEST(MessageBox, TimedBoxWaitsFiveSeconds) {
  UseScriptKeys("");
  double start = Clock();
  MessageBox(1, "", "", "");
  EXPECT_DOUBLE_EQ(Clock() - start, 5.0);
  UseScriptKeys("<wait 2>k");
  start = Clock();
  MessageBox(1, "", "", "");
  EXPECT_DOUBLE_EQ(Clock() - start, 2.0);
}

TEST(MessageBox, LongTextCoversTheLeftFrame) {
  UseScriptKeys("");
  MessageBox(4, std::string(41, 'x'), std::string(39, 'y'), "");
  EXPECT_EQ(ScreenText(10, 20, 41), std::string(41, 'x'));
  EXPECT_EQ(ScreenText(11, 20, 41), "║" + std::string(39, 'y') + "║");
}

TEST(MessageBox, AskYesNo) {
  UseScriptKeys("j");
  EXPECT_TRUE(AskYesNo("jetzt verschieben ?", "", ""));
  UseScriptKeys("<Esc>n");
  EXPECT_FALSE(AskYesNo("jetzt verschieben ?", "", ""));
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
      bool shadow = (row >= 20 && row <= 22 && (column == 76 || column == 77)) ||
                    (row == 22 && column >= 61 && column <= 77);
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
