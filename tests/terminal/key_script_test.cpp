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
      {"<Esc>", "\x1b"},
      {"<Return>", "\r"},
      {"<Tab>", "\t"},
      {"<Backspace>", "\b"},
      {"<Up>", ExtendedKey(72)},
      {"<Down>", ExtendedKey(80)},
      {"<Left>", ExtendedKey(75)},
      {"<Right>", ExtendedKey(77)},
      {"<Home>", ExtendedKey(71)},
      {"<End>", ExtendedKey(79)},
      {"<PgUp>", ExtendedKey(73)},
      {"<PgDn>", ExtendedKey(81)},
      {"<Ins>", ExtendedKey(82)},
      {"<Del>", ExtendedKey(83)},
      {"<F1>", ExtendedKey(59)},
      {"<F9>", ExtendedKey(67)},
      {"<F10>", ExtendedKey(68)},
      {"<S-F1>", ExtendedKey(84)},
      {"<S-F8>", ExtendedKey(91)},
      {"<S-F9>", ExtendedKey(92)},
      {"<S-F10>", ExtendedKey(93)},
      {"<C-Left>", ExtendedKey(115)},
      {"<C-Right>", ExtendedKey(116)},
      {"<C-Home>", ExtendedKey(119)},
      {"<C-End>", ExtendedKey(117)},
      {"<A-z>", ExtendedKey(44)},
      {"<A-a>", ExtendedKey(30)},
      {"<A-q>", ExtendedKey(16)},
      {"<lt>", "<"},
      {"ä", "\x84"},
      {"x", "x"},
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
      {"ab\ncd<Foo>", "unbekanntes Tastenwort <Foo> in Zeile 2, Spalte 3"},
      {"<wait x>", "falsches Tastenwort <wait x> in Zeile 1, Spalte 1"},
      {"<Esc><wait nan>", "falsches Tastenwort <wait nan> in Zeile 1, Spalte 6"},
      {"<wait inf>", "falsches Tastenwort <wait inf> in Zeile 1, Spalte 1"},
      {"x<Esc", "Tastenwort ohne Ende in Zeile 1, Spalte 2"},
      {"€", "Zeichen € fehlt in Codepage 437, in Zeile 1, Spalte 1"},
      // An overlong form is refused, not read as the letter it spells.
      {"x\xc1\x81", "Zeichen \xc1 fehlt in Codepage 437, in Zeile 1, Spalte 2"},
      {"\xe0\x80\xbc", "Zeichen \xe0 fehlt in Codepage 437, in Zeile 1, Spalte 1"},
      {"\xed\xa0\x80", "Zeichen \xed fehlt in Codepage 437, in Zeile 1, Spalte 1"},
      {"\xf4\x90\x80\x80", "Zeichen \xf4 fehlt in Codepage 437, in Zeile 1, Spalte 1"},
  };
  for (const auto& c : cases) {
    auto parsed = ParseKeyScript(c.script);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.script;
    EXPECT_EQ(std::get<ScriptError>(parsed).message, c.message);
  }
}
