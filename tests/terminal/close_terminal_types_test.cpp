// The entries tried for a terminal type the database lacks.
#include "terminal/close_terminal_types.h"

#include <gtest/gtest.h>

TEST(CloseTerminalTypes, FamilyThenColoursThenTheBaseEntries) {
  struct Case {
    const char* term;
    std::vector<std::string> types;
  } cases[] = {
      {"putty", {"xterm", "vt100"}},
      {"putty-256color", {"putty", "xterm-256color", "xterm", "vt100"}},
      {"xterm-kitty", {"xterm", "vt100"}},
      {"screen.xterm-256color", {"screen", "xterm-256color", "xterm", "vt100"}},
      {"rxvt-unicode-256color", {"rxvt", "xterm-256color", "xterm", "vt100"}},
      {"xterm", {"vt100"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CloseTerminalTypes(c.term), c.types) << c.term;
}
