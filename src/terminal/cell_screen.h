// The 80x25 text screen as the program sees it: 4000 bytes, a CP437 character and
// an attribute per cell at offset (row - 1) * 160 + (column - 1) * 2, plus the
// output state (colours, cursor). Backends only read it; they never change it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenBytes = kScreenRows * kScreenColumns * 2;

// Saved screen bytes: element i holds byte i of the screen (indices 0-4010),
// or, for rectangles, the rectangle's bytes packed row by row.
using ScreenArray = std::vector<int>;
inline constexpr int kScreenArraySize = 4011;

struct CellScreen {
  std::array<std::uint8_t, kScreenBytes> bytes{};
  int foreground = 7;  // 0-31, 16 and above blink
  int background = 0;  // 0-7
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = true;
  int cursorFirstLine = 6;
  int cursorLastLine = 7;
  // One bit per row that changed since the backend last showed the screen.
  std::uint32_t dirtyRows = (1u << kScreenRows) - 1;

  CellScreen() {
    for (int i = 0; i < kScreenBytes; i += 2) {
      bytes[i] = ' ';
      bytes[i + 1] = 0x07;
    }
  }

  std::uint8_t CurrentAttribute() const {
    int fg = foreground & 15;
    int blink = foreground >= 16 ? 0x80 : 0;
    return static_cast<std::uint8_t>(blink | ((background & 7) << 4) | fg);
  }
  std::uint8_t Byte(int offset) const { return bytes[offset]; }
  void SetByte(int offset, std::uint8_t value) {
    if (offset < 0 || offset >= kScreenBytes) return;
    if (bytes[offset] != value) {
      bytes[offset] = value;
      dirtyRows |= 1u << (offset / (kScreenColumns * 2));
    }
  }
  void SetCell(int row, int column, std::uint8_t ch, std::uint8_t attribute) {
    int offset = (row - 1) * kScreenColumns * 2 + (column - 1) * 2;
    SetByte(offset, ch);
    SetByte(offset + 1, attribute);
  }
  std::uint8_t CharAt(int row, int column) const { return bytes[(row - 1) * kScreenColumns * 2 + (column - 1) * 2]; }
  std::uint8_t AttributeAt(int row, int column) const {
    return bytes[(row - 1) * kScreenColumns * 2 + (column - 1) * 2 + 1];
  }
  void MarkAllDirty() { dirtyRows = (1u << kScreenRows) - 1; }
};

// The one screen of the program.
CellScreen& TheScreen();

// Text of the screen for tests and dumps: 25 lines of 80 UTF-8 glyphs, and 25 lines
// of 160 hexadecimal digits for the attributes.
std::string ScreenCharacterLines(const CellScreen& screen);
std::string ScreenAttributeLines(const CellScreen& screen);
// The same added at the end of out, for a dump made in one piece.
void AppendScreenCharacterLines(const CellScreen& screen, std::string& out);
void AppendScreenAttributeLines(const CellScreen& screen, std::string& out);
