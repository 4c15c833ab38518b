// The lines the key test shows: a key's DOS value, or the bytes of input that
// stands for no key.
#include <gtest/gtest.h>

#include "frame/key_test.h"
#include "terminal/dos_keys.h"

namespace {

TEST(DescribeKey, NamesKeysAndShowsTheBytesOfUnknownInput) {
  const std::pair<std::string, std::string> cases[] = {
      {ExtendedKey(scan::kShiftF8), "NUL 91  (S-F8)"},
      {"A", "65  'A'"},
      {"\x1b", "27  (Esc)"},
      {UnknownInput("\x1b[99~"), "unbekannt: 1b 5b 39 39 7e  (ESC [ 9 9 ~)"},
      {UnknownInput("\x1bOx"), "unbekannt: 1b 4f 78  (ESC O x)"},
      {UnknownInput(std::string(1, '\0')), "unbekannt: 00  (^@)"},
      {UnknownInput("\xff"), "unbekannt: ff  (.)"},
      {UnknownInput("\x1b[ 1\x7f"), "unbekannt: 1b 5b 20 31 7f  (ESC [ SP 1 DEL)"},
      // a long one is cut after 12 bytes, so that the line fits the row
      {UnknownInput("\x1b[<0;100;200M"),
       "unbekannt: 1b 5b 3c 30 3b 31 30 30 3b 32 30 30 ..  (ESC [ < 0 ; 1 0 0 ; 2 0 0 ..)"},
  };
  for (const auto& [key, shown] : cases) EXPECT_EQ(DescribeKey(key), shown);
}

}  // namespace
