#include "platform/cell_screen.h"

#include <array>

#include "platform/cp437.h"

namespace {

// The UTF-8 bytes of every CP437 glyph, worked out when the program is compiled:
// a screen dump copies them instead of encoding 2,000 characters at every dump.
struct Glyph {
  char bytes[3] = {};
  std::uint8_t length = 0;
};

constexpr std::array<Glyph, 256> MakeGlyphs() {
  std::array<Glyph, 256> glyphs{};
  for (int b = 0; b < 256; ++b) {
    const char32_t c = cp437::kToUnicode[b];
    Glyph& g = glyphs[b];
    if (c < 0x80) {
      g.bytes[0] = static_cast<char>(c);
      g.length = 1;
    } else if (c < 0x800) {
      g.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
      g.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
      g.length = 2;
    } else {
      g.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
      g.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      g.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
      g.length = 3;
    }
  }
  return glyphs;
}

constexpr std::array<Glyph, 256> kGlyphs = MakeGlyphs();
static_assert(kGlyphs[0x84].length == 2 && kGlyphs[0xC4].length == 3, "CP437 glyphs lie in the BMP");

}  // namespace

CellScreen& TheScreen() {
  static CellScreen screen;
  return screen;
}

std::string ScreenCharacterLines(const CellScreen& screen) {
  std::string out(kScreenRows * (kScreenColumns * 3 + 1), '\0');
  char* at = out.data();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Glyph& g = kGlyphs[screen.CharAt(row, column)];
      for (int i = 0; i < g.length; ++i) *at++ = g.bytes[i];
    }
    *at++ = '\n';
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
  return out;
}

std::string ScreenAttributeLines(const CellScreen& screen) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(kScreenRows * (kScreenColumns * 2 + 1), '\0');
  char* at = out.data();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::uint8_t a = screen.AttributeAt(row, column);
      *at++ = kDigits[a >> 4];
      *at++ = kDigits[a & 15];
    }
    *at++ = '\n';
  }
  return out;
}
