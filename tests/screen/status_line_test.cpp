#include "screen/status_line.h"

#include <gtest/gtest.h>

#include "screen/text_screen.h"
#include "support/in_process.h"

namespace {

// Expected attribute row from a mask: 'y' yellow on cyan, 'b' black on cyan, 'g' blinking green.
void ExpectAttributes(const std::string& mask, int number) {
  // The size check comes first because the loop indexes all 80 mask characters.
  ASSERT_EQ(mask.size(), 80u);
  for (int column = 1; column <= 80; ++column) {
    char m = mask[static_cast<std::size_t>(column - 1)];
    int expected = m == 'y' ? 0x3E : m == 'g' ? 0x82 : 0x30;
    EXPECT_EQ(AttributeAt(25, column), expected) << "entry " << number << " column " << column;
  }
}

TEST(StatusLine, TextsAndKeyColours) {
  const std::vector<std::string>& texts = StatusTexts();
  struct Case {
    int number;
    std::string text;
    std::string mask;
  } cases[] = {
      {5, " Ja Nein", " ybbybbbb"},
      {1, " Cursortasten/Return-Auswahl Q-Exit", " yyyyyyyyyyyybyyyyyybbbbbbbbbyb"},
      {20, " Esc-Abbruch Space-Markieren F10-Liste erstellen", " yyybbbbbbbbbyyyyybbbbbbbbbbbyyy"},
      {4, " Esc-Men\xC3\xBC Cursortasten-Tagesprotokoll scrollen", " yyybbbbbbyyyyyyyyyyyy"},
      {0, "", ""},
      {11, "", ""},
      {30, "", ""},
  };
  for (const auto& c : cases) {
    UseScriptKeys("");
    ShowStatusLine(texts, c.number);
    std::string text = c.text;
    int glyphs = 0;
    for (unsigned char ch : text) glyphs += (ch & 0xC0) != 0x80;
    EXPECT_EQ(ScreenRow(25), text + std::string(80 - glyphs, ' ')) << c.number;
    ExpectAttributes(c.mask + std::string(80 - c.mask.size(), 'b'), c.number);
  }
}

TEST(StatusLine, MarkersOfAnyText) {
  UseScriptKeys("");
  std::vector<std::string> texts = {"*ab#cd!ef*gh", "plain"};
  ShowStatusLine(texts, 0);
  EXPECT_EQ(ScreenText(25, 1, 9), "abcdefgh ");
  ExpectAttributes("bbyyggbb" + std::string(72, 'b'), 0);
  EXPECT_EQ(CursorColumn(), 9);
  // The shorter text must wipe the longer one: without padding, column 6 would still show the "f".
  ShowStatusLine(texts, 1);
  EXPECT_EQ(ScreenText(25, 1, 6), "plain ");
  ExpectAttributes(std::string(80, 'b'), 1);
}

TEST(StatusLine, ProgramTableFilledOnlyWhereGiven) {
  const std::vector<std::string>& texts = StatusTexts();
  ASSERT_EQ(texts.size(), 31u);
  for (int n = 0; n <= 30; ++n) {
    bool filled = (n >= 1 && n <= 10) || n == 20;
    EXPECT_EQ(texts[static_cast<std::size_t>(n)].empty(), !filled) << n;
  }
  EXPECT_EQ(texts[2],
            " #Esc*-Zur\x81"
            "ck #Return*-\x9A"
            "bernehmen #Tab*-Wechseln #SF9*-Akt-Dateidatum #SF8*-Vpic-Gif");

  UseScriptKeys("");
  ShowStatusLine(9);
  EXPECT_EQ(ScreenText(25, 1, 27), " Esc-Men\xC3\xBC F10-speichern    ");
}

}  // namespace
