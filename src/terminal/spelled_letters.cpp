#include "terminal/spelled_letters.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The second letter of a letter that is written as two, or 0.
char SecondLetter(std::uint8_t ch) {
  switch (ch) {
    case 0x84:
    case 0x94:
    case 0x81:
    case 0x8E:
    case 0x99:
    case 0x9A: return 'e';  // ä ö ü Ä Ö Ü
    case 0xE1: return 's';  // ß
    default: return 0;
  }
}

char FirstLetter(std::uint8_t ch) {
  switch (ch) {
    case 0x84: return 'a';
    case 0x94: return 'o';
    case 0x81: return 'u';
    case 0x8E: return 'A';
    case 0x99: return 'O';
    case 0x9A: return 'U';
    default: return 's';
  }
}

struct Row {
  std::uint8_t* cells;  // character and attribute bytes of 80 cells
  std::uint8_t Char(int column) const { return cells[column * 2]; }
  std::uint8_t Attribute(int column) const { return cells[column * 2 + 1]; }
  bool Blank(int column) const { return Char(column) == ' ' || Char(column) == 0; }
};

// Rewrites the text in columns [first, end) into the text plus up to spare cells.
void SpellOut(Row row, int first, int end, int spare, const ShownGlyphs& shown) {
  std::string text;
  for (int column = first; column < end; ++column) {
    std::uint8_t ch = row.Char(column);
    char second = shown[ch] ? 0 : SecondLetter(ch);
    if (second && spare > 0) {
      text += FirstLetter(ch);
      text += second;
      --spare;
    } else {
      text += static_cast<char>(ch);
    }
  }
  for (std::size_t i = 0; i < text.size(); ++i) row.cells[(first + i) * 2] = static_cast<std::uint8_t>(text[i]);
}

// One run of cells of one attribute, columns [first, end).
void SpellOutRun(Row row, int first, int end, const ShownGlyphs& shown) {
  int column = first;
  while (column < end) {
    while (column < end && row.Blank(column)) ++column;
    if (column == end) break;
    int textStart = column;
    while (column < end && !(row.Blank(column) && (column + 1 == end || row.Blank(column + 1)))) ++column;
    int textEnd = column;
    while (column < end && row.Blank(column)) ++column;
    int gap = column - textEnd;
    int spare = column == kScreenColumns ? gap : std::max(gap - 1, 0);
    if (spare > 0) SpellOut(row, textStart, textEnd, spare, shown);
  }
}

}  // namespace

void SpellOutLetters(CellScreen& screen, const ShownGlyphs& shown) {
  for (int r = 0; r < kScreenRows; ++r) {
    Row row{&screen.bytes[r * kScreenColumns * 2]};
    int first = 0;
    while (first < kScreenColumns) {
      int end = first + 1;
      while (end < kScreenColumns && row.Attribute(end) == row.Attribute(first)) ++end;
      SpellOutRun(row, first, end, shown);
      first = end;
    }
  }
}

std::string SpelledOutLetter(std::uint8_t ch) {
  const char second = SecondLetter(ch);
  return second ? std::string{FirstLetter(ch), second} : std::string();
}
