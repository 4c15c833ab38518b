#include "terminal/key_script.h"

#include <gtest/gtest.h>

#include "terminal/dos_keys.h"

namespace {
std::vector<ScriptStep> Steps(const std::string& text) {
  auto parsed = ParseKeyScript(text);
  EXPECT_TRUE(std::holds_alternative<std::vector<ScriptStep>>(parsed));
  return std::get<std::vector<ScriptStep>>(parsed);
}
}  // namespace

TEST(KeyScript, TokensGiveTheirDosValues) {
  struct Case {
    const char* token;
    std::string key;
  } cases[] = {
      {"<Esc>", "\x1b"}, {"<Return>", "\r"}, {"<Tab>", "\t"}, {"<Backspace>", "\b"},
      {"<Up>", ExtendedKey(72)}, {"<Down>", ExtendedKey(80)}, {"<Left>", ExtendedKey(75)},
      {"<Right>", ExtendedKey(77)}, {"<Home>", ExtendedKey(71)}, {"<End>", ExtendedKey(79)},
      {"<PgUp>", ExtendedKey(73)}, {"<PgDn>", ExtendedKey(81)}, {"<Ins>", ExtendedKey(82)},
      {"<Del>", ExtendedKey(83)}, {"<F1>", ExtendedKey(59)}, {"<F9>", ExtendedKey(67)},
      {"<F10>", ExtendedKey(68)}, {"<S-F1>", ExtendedKey(84)}, {"<S-F8>", ExtendedKey(91)},
      {"<S-F9>", ExtendedKey(92)}, {"<S-F10>", ExtendedKey(93)}, {"<C-Left>", ExtendedKey(115)},
      {"<C-Right>", ExtendedKey(116)}, {"<C-Home>", ExtendedKey(119)}, {"<C-End>", ExtendedKey(117)},
      {"<A-z>", ExtendedKey(44)}, {"<A-a>", ExtendedKey(30)}, {"<A-q>", ExtendedKey(16)},
      {"<lt>", "<"}, {"ä", "\x84"}, {"x", "x"},
  };
  for (const auto& c : cases) {
    auto steps = Steps(c.token);
    ASSERT_EQ(steps.size(), 1u) << c.token;
    EXPECT_EQ(steps[0].kind, ScriptStep::kKey) << c.token;
    EXPECT_EQ(steps[0].key, c.key) << c.token;
  }
}

TEST(KeyScript, LineEndsAreIgnoredAndWaitsAndDumpsAreSteps) {
  auto steps = Steps("a\r\nb\n<wait 2.5><dump>");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].key, "a");
  EXPECT_EQ(steps[1].key, "b");
  EXPECT_EQ(steps[2].kind, ScriptStep::kWait);
  EXPECT_DOUBLE_EQ(steps[2].seconds, 2.5);
  EXPECT_EQ(steps[3].kind, ScriptStep::kDump);
}

TEST(KeyScript, BadTokensNameTokenAndPosition) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"ab\ncd<Foo>", "unknown key token <Foo> at line 2, column 3"},
      {"<wait x>", "bad key token <wait x> at line 1, column 1"},
      {"<Esc><wait nan>", "bad key token <wait nan> at line 1, column 6"},
      {"<wait inf>", "bad key token <wait inf> at line 1, column 1"},
      {"x<Esc", "unterminated key token at line 1, column 2"},
      {"€", "character € has no code page 437 byte at line 1, column 1"},
      // An overlong form is refused, not read as the letter it spells.
      {"x\xc1\x81", "character \xc1 has no code page 437 byte at line 1, column 2"},
      {"\xe0\x80\xbc", "character \xe0 has no code page 437 byte at line 1, column 1"},
      {"\xed\xa0\x80", "character \xed has no code page 437 byte at line 1, column 1"},
      {"\xf4\x90\x80\x80", "character \xf4 has no code page 437 byte at line 1, column 1"},
  };
  for (const auto& c : cases) {
    auto parsed = ParseKeyScript(c.script);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.script;
    EXPECT_EQ(std::get<ScriptError>(parsed).message, c.message);
  }
}
