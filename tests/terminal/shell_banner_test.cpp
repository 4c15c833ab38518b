#include "terminal/shell_banner.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShellBanner, RowsInColoursOrPlainAndGlyphsAsTheTerminalTakesThem) {
  CellScreen screen;
  const std::string text =
      "Zur\x81"
      "ck";  // "Zurück" in CP437, white on cyan
  for (std::size_t i = 0; i < text.size(); ++i)
    screen.SetCell(1, 1 + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), 0x3F);
  const std::string rest = std::string(74, ' ');
  struct Case {
    bool colours, utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {true, true,
       "\x1b[H\x1b[2J\x1b[0;97;46mZur\xc3\xbc"
       "ck\x1b[0;37;40m" +
           rest + "\x1b[0m\r\n"},
      {false, true,
       "\x1b[H\x1b[2JZur\xc3\xbc"
       "ck" +
           rest + "\x1b[0m\r\n"},
      {true, false, "\x1b[H\x1b[2J\x1b[0;97;46mZuruck\x1b[0;37;40m" + rest + "\x1b[0m\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShellBannerBytes(screen, 1, c.colours, c.utf8), c.bytes) << c.colours << c.utf8;
  EXPECT_EQ(ShellBannerBytes(screen, 0, true, true), "\x1b[H\x1b[2J");
}
