#include "screen/boxes.h"

#include <gtest/gtest.h>

#include "screen/text_screen.h"
#include "screen/window.h"
#include "support/in_process.h"
#include "terminal/console.h"
#include "tests/screen/dumping_script.h"

namespace {

// The frame of every box: rows 8-15, columns 20-60, style 2.
const std::string kTop = "╓───────────────────────────────────────╖";
const std::string kSide = "║                                       ║";
const std::string kBottom = "╙───────────────────────────────────────╜";

// Centres on the 80-column screen and then subtracts the box's left edge: 11 characters give (80 -
// 11) / 2 - 20 = 14 blanks behind the frame, so the text starts in column 35, and 39 - 14 - 11 =
// 14 blanks follow. Lengths are bytes, so the text has to be ASCII; from 40 characters on a blank
// count drops below zero and std::string throws.
std::string Centred(const std::string& text) {
  int before = (80 - static_cast<int>(text.size())) / 2 - 20;
  return "║" + std::string(before, ' ') + text + std::string(39 - before - text.size(), ' ') + "║";
}

// Expects six entries, row 9 first; they are indexed without a check, so a shorter list would be
// read past its end.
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
    ExpectBoxRows(
        {kSide, Centred("Erste Zeile"), kSide, Centred("Dritte"), kSide, c.prompt.empty() ? kSide : Centred(c.prompt)});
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
  // The full wait runs out although the script holds no key, so a timed box must not end the
  // program as a plain ReadKey would.
  EXPECT_DOUBLE_EQ(Clock() - start, 5.0);
  UseScriptKeys("<wait 2>k");
  start = Clock();
  MessageBox(1, "", "", "");
  EXPECT_DOUBLE_EQ(Clock() - start, 2.0);
}

TEST(MessageBox, LongTextCoversTheLeftFrame) {
  UseScriptKeys("");
  // 41 characters start in column (80 - 41) / 2 + 1 = 20 and run to column 60, over both frame
  // sides; 39 characters fill columns 21-59 exactly. Centred cannot build the first row, so both
  // are spelled out.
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

}  // namespace
