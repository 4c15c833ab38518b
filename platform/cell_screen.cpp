#include "platform/cell_screen.h"

#include "platform/cp437.h"

CellScreen& TheScreen() {
  static CellScreen screen;
  return screen;
}

std::string ScreenCharacterLines(const CellScreen& screen) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column)
      cp437::AppendUtf8(out, cp437::kToUnicode[screen.CharAt(row, column)]);
    out += '\n';
  }
  return out;
}

std::string ScreenAttributeLines(const CellScreen& screen) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      std::uint8_t a = screen.AttributeAt(row, column);
      out += digits[a >> 4];
      out += digits[a & 15];
    }
    out += '\n';
  }
  return out;
}
