#include "terminal/cell_screen.h"

#include <array>
#include <cstring>

#include "dos/cp437.h"

namespace {

// The UTF-8 bytes of every CP437 glyph, worked out when the program is compiled:
// a screen dump copies them instead of encoding 2,000 characters at every dump.
struct Glyph {
  char bytes[3] = {};
  std::uint8_t length = 0;
};
static_assert(sizeof(Glyph) == 4);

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

// The two hexadecimal digits of every attribute byte.
constexpr std::array<std::array<char, 2>, 256> MakeHexPairs() {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::array<std::array<char, 2>, 256> pairs{};
  for (int b = 0; b < 256; ++b) pairs[b] = {kDigits[b >> 4], kDigits[b & 15]};
  return pairs;
}

constexpr std::array<std::array<char, 2>, 256> kHexPairs = MakeHexPairs();

}  // namespace

CellScreen& TheScreen() {
  static CellScreen screen;
  return screen;
}

void AppendScreenCharacterLines(const CellScreen& screen, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + kScreenRows * (kScreenColumns * 3 + 1));
  char* at = out.data() + start;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // All three bytes go, the length says how many count: the next glyph or the
      // line end writes over the rest.
      const Glyph& g = kGlyphs[screen.CharAt(row, column)];
      std::memcpy(at, g.bytes, sizeof g.bytes);
      at += g.length;
    }
    *at++ = '\n';
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
}

std::string ScreenCharacterLines(const CellScreen& screen) {
  std::string out;
  AppendScreenCharacterLines(screen, out);
  return out;
}

void AppendScreenAttributeLines(const CellScreen& screen, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + kScreenRows * (kScreenColumns * 2 + 1));
  char* at = out.data() + start;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      std::memcpy(at, kHexPairs[screen.AttributeAt(row, column)].data(), 2);
      at += 2;
    }
    *at++ = '\n';
  }
}

std::string ScreenAttributeLines(const CellScreen& screen) {
  std::string out;
  AppendScreenAttributeLines(screen, out);
  return out;
}
