#include "dos/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

// glibc's IBM437 converter as the independent reference for the printable bytes.
std::string IconvCp437ToUtf8(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  return std::string(out, sizeof out - outLeft);
}

std::string Utf8Of(char32_t c) {
  std::string s;
  cp437::AppendUtf8(s, c);
  return s;
}

}  // namespace

TEST(Cp437, PrintableBytesMatchTheSystemConverter) {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    EXPECT_EQ(Utf8Of(cp437::kToUnicode[b]), IconvCp437ToUtf8(static_cast<unsigned char>(b)))
        << "byte 0x" << std::hex << b;
  }
}

TEST(Cp437, ControlBytesShowThePcGlyphs) {
  // The glyphs of the PC character ROM for 0x01-0x1F and 0x7F, by their Unicode names'
  // code points as published in the Unicode mapping of IBM PC graphics.
  const char32_t expected[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
                                 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
                                 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  for (int b = 0; b < 32; ++b) EXPECT_EQ(cp437::kToUnicode[b], expected[b]) << "byte " << b;
  EXPECT_EQ(cp437::kToUnicode[0x7F], 0x2302u);
}

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
  for (int b = 1; b < 256; ++b) {
    auto back = cp437::FromUnicode(cp437::kToUnicode[b]);
    ASSERT_TRUE(back.has_value()) << b;
    if (b >= 0x20) {
      EXPECT_EQ(*back, b);
    }
  }
}

TEST(Cp437, LiteralsBecomeCodePageBytes) {
  EXPECT_EQ("Zurück"_dos,
            "Zur\x81"
            "ck");
  EXPECT_EQ("Datenträger"_dos, "Datentr\x84ger");
  EXPECT_EQ("DAVazad 1.07ß"_dos, "DAVazad 1.07\xE1");
  EXPECT_EQ("─═▄▒█"_dos, "\xC4\xCD\xDC\xB1\xDB");
  EXPECT_EQ(cp437::FromUtf8("ä"), std::optional<std::string>("\x84"));
  EXPECT_FALSE(cp437::FromUtf8("€").has_value());
  EXPECT_EQ(cp437::ToUtf8("\x84\x94\x81\xE1"), "äöüß");
}
