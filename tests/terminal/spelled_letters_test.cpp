#include "terminal/spelled_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/cp437.h"

namespace {

// A terminal that shows ASCII only.
ShownGlyphs AsciiOnly() {
  ShownGlyphs shown{};
  for (int b = 0x20; b < 0x7F; ++b) shown[b] = true;
  return shown;
}

struct Piece {
  int column;
  std::string text;  // UTF-8
  std::uint8_t attribute;
};

// Row 3 as text, in the letters the terminal gets (CP437 beyond ASCII as UTF-8).
std::string RowAfter(const std::vector<Piece>& pieces, const ShownGlyphs& shown) {
  CellScreen screen;
  for (const Piece& piece : pieces) {
    std::string bytes = cp437::FromUtf8(piece.text).value();
    for (std::size_t i = 0; i < bytes.size(); ++i)
      screen.SetCell(3, piece.column + static_cast<int>(i), static_cast<std::uint8_t>(bytes[i]), piece.attribute);
  }
  SpellOutLetters(screen, shown);
  std::string row;
  for (int column = 1; column <= kScreenColumns; ++column)
    cp437::AppendUtf8(row, cp437::kToUnicode[screen.CharAt(3, column)]);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

TEST(SpelledLetters, GermanLettersAreWrittenOutWhereTheBlanksAfterThemGiveRoom) {
  const std::string gap(10, ' ');
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::string row;
  };
  const Case cases[] = {
      {"to the end of the row",
       {{1, "Kleines Werkzeug für große Aufgaben", 0x07}},
       "Kleines Werkzeug fuer grosse Aufgaben"},
      {"every letter", {{1, "äöüÄÖÜß", 0x07}}, "aeoeueAeOeUess"},
      // The second column stays where it is; one blank is left between them.
      {"into a gap, the next text stays", {{1, "Müller   Straße  ", 0x70}}, "Mueller  Strasse"},
      {"a gap of two gives one", {{1, "äß  x", 0x70}}, "aeß x"},
      // A single blank is no room: words do not run together.
      {"no room before the next word", {{1, "für Spiele", 0x70}, {12, "x", 0x07}}, "für Spiele x"},
      // Blanks of another colour are not taken; the run keeps one of its own.
      {"not into another colour", {{1, "für ", 0x3F}, {5, "          ", 0x70}, {15, "x", 0x07}}, "für" + gap + " x"},
      {"into its own run's blanks", {{1, "für   ", 0x3F}, {7, "Esc", 0x3E}}, "fuer  Esc"},
      {"the first ones when room is short", {{1, "ääää  ", 0x70}, {7, "x", 0x3E}}, "aeäää x"},
  };
  for (const Case& c : cases) EXPECT_EQ(RowAfter(c.pieces, AsciiOnly()), c.row) << c.what;
}

TEST(SpelledLetters, LettersTheTerminalShowsStayAsTheyAre) {
  ShownGlyphs latin1 = AsciiOnly();
  for (std::uint8_t b : {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1}) latin1[b] = true;
  EXPECT_EQ(RowAfter({{1, "für große Äpfel", 0x07}}, latin1), "für große Äpfel");
}

}  // namespace
