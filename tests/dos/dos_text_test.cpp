#include <gtest/gtest.h>

#include <string>

#include "dos/dos_text.h"

using namespace std::string_literals;

TEST(DosText, CleanTextTrimsBlanksAndNulsAtBothEndsAndKeepsTheInside) {
  // Trailing padding is skipped in steps of eight bytes, so the cases straddle them.
  const struct {
    std::string text, clean;
  } cases[] = {
      {"", ""},
      {std::string(80, '\0'), ""},
      {std::string(17, ' '), ""},
      {"Area"s + std::string(76, '\0'), "Area"},
      {"  Area 1 \0 x"s + std::string(7, ' '), "Area 1   x"},
      {"\0\0Name"s + std::string(8, '\0'), "Name"},
      {"Name!"s + std::string(9, '\0'), "Name!"},
      {std::string(16, 'A'), std::string(16, 'A')},
      {"A"s + std::string(15, ' ') + "B", "A" + std::string(15, ' ') + "B"},
      {"\x84\xE1\xA0"s + std::string(8, ' ') + "!" + std::string(8, '\0'), "\x84\xE1\xA0        !"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CleanText(c.text), c.clean) << c.text.size();
    std::string reused = "left over from before";
    CleanTextInto(c.text, reused);
    EXPECT_EQ(reused, c.clean);
  }
}

TEST(DosText, NumberAndPaddedFieldsKeepTheirWidth) {
  EXPECT_EQ(LeadingZeros(7, 4), "0007");
  EXPECT_EQ(LeadingZeros(12345, 4), "2345");
  EXPECT_EQ(LeadingZeros(0, 3), "000");
  EXPECT_EQ(LeadingZeros(255, 3), "255");
  EXPECT_EQ(LeadingZeros(10000, 4), "0000");
  EXPECT_EQ(LeadingZeros(-7, 4), "9993");
  EXPECT_EQ(PadOrCut("abc", 5), "abc  ");
  EXPECT_EQ(PadOrCut("abcdef", 4), "abcd");
  std::string out = "x";
  AppendLeadingZeros(out, 42, 3);
  AppendPadOrCut(out, "name", 6);
  EXPECT_EQ(out, "x042name  ");
}
