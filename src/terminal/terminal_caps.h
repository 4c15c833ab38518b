// What the terminal can show and how a cell is shown on it: pure functions of the
// terminal's facts, so the choices are table-tested without a terminal.
// Private to terminal/.
#pragma once

#include <cstdint>
#include <string>

enum class ColourMode {
  kMonochrome,  // NO_COLOR or no colours: normal, bold, reverse, underline
  kEight,       // 8 colours, 64 pairs: bright foregrounds as bold
  kSixteen,     // 16 colours and at least 129 pairs: every attribute exactly
};

struct TerminalFacts {
  std::string noColor;  // the NO_COLOR value ("" when unset)
  bool hasColours = false;
  int colours = 0;      // curses COLORS
  int colourPairs = 0;  // curses COLOR_PAIRS
};

ColourMode ChooseColourMode(const TerminalFacts& facts);

// The curses colour number of a PC colour 0-7 (PC 1 blue is curses 4, PC 4 red is 1).
int CursesColour(int pcColour);

struct CellLook {
  int pair = 0;        // colour pair number
  int foreground = 7;  // curses colours the pair holds
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
};

// How a cell with this attribute byte is shown. Pairs are fixed by formula, so a
// pair never changes while it is on screen; in 8-colour mode light grey on black
// is pair 0, the terminal's default.
CellLook LookOf(std::uint8_t attribute, ColourMode mode);
// The highest pair number LookOf uses in the mode.
int HighestPair(ColourMode mode);

// The line-drawing (ACS) letter for a CP437 box or block glyph, 0 when none fits.
char AcsLetterFor(std::uint8_t cp437Byte);
// A plain ASCII stand-in for any CP437 byte (letters lose their accents).
char AsciiFor(std::uint8_t cp437Byte);

// curs_set value: 0 hidden, 1 the normal cursor, 2 the block cursor that a shape
// starting at the top scan line asks for (insert mode).
int CursorVisibilityFor(bool visible, int firstLine, int lastLine);
