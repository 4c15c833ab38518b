// Lines printed for a terminal or a file: control characters shown, blanks at
// the end dropped, and each character in the set of the locale or as the screen
// writes what the terminal lacks.
#include <gtest/gtest.h>

#include "terminal/printed_line.h"

TEST(PrintedLine, ShowsControlsDropsEndBlanksAndFitsTheCharacterSet) {
  struct Case {
    std::string line;  // UTF-8
    const char* charset;
    std::string printed;
  } cases[] = {
      // A list line that would set the title and clear the screen.
      {"\x1b]0;TITEL\x07\x1b[2J.ZIP x", "UTF-8", "^[]0;TITEL^G^[[2J.ZIP x"},
      {"\nNEU.ZIP\tDatei\x7f\r", "UTF-8", "^JNEU.ZIP\tDatei^?^M"},
      {"C1 \xc2\x9b"
       "2J",
       "UTF-8", "C1 M-^[2J"},
      {"Zurück heißt ─┐ ", "UTF-8", "Zurück heißt ─┐"},
      {"kaputt \xff\xfe", "UTF-8", "kaputt \xef\xbf\xbd\xef\xbf\xbd"},
      // Without UTF-8 (LANG=C): the letters as the screen writes them out.
      {"Zurück heißt ÄÖÜ é ─┐ €", "ANSI_X3.4-1968", "Zurueck heisst AeOeUe e -+ ?"},
      {"Zurück \x1b[2J", "ANSI_X3.4-1968", "Zurueck ^[[2J"},
      // A set that has the letters keeps them.
      {"Zurück ─", "ISO-8859-1",
       "Zur\xfc"
       "ck -"},
      {"   ", "UTF-8", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintedLine(c.line, c.charset), c.printed) << c.line << " " << c.charset;
}
