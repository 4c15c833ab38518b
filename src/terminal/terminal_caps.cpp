#include "terminal/terminal_caps.h"

#include <cstring>

ColourMode ChooseColourMode(const TerminalFacts& facts) {
  if (!facts.noColor.empty() || !facts.hasColours || facts.colours < 8 || facts.colourPairs < 64)
    return ColourMode::kMonochrome;
  if (facts.colours >= 16 && facts.colourPairs >= 129) return ColourMode::kSixteen;
  return ColourMode::kEight;
}

int CursesColour(int pcColour) {
  static const int table[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return table[pcColour & 7];
}

namespace {

// Monochrome: the background decides the video, the foreground adds bold and
// underline, so that the colours the program puts side by side stay apart:
// - black (the screen, the file list): normal video; bold for a bright ink;
//   underline for the inks without green (blue, red, magenta), which keeps
//   delete marks (light red) apart from move marks (yellow);
// - light grey (window paper): reverse; bold for a bright ink;
// - cyan (cursor bars, message boxes, the status line): reverse; a bright colour
//   is bold, but white, the cursor bar, is underlined: the bar lies on the grey
//   paper, reverse as well, and an underline shows over the bar's blanks where
//   bold would not;
// - any other background (red: the chosen menu item, the move bar, the [J/N]
//   prompt; blue: the form field being edited): reverse and underlined, for the
//   same reason; bold for a bright ink.
CellLook MonochromeLook(std::uint8_t attribute) {
  int fg = attribute & 15;
  int bg = (attribute >> 4) & 7;
  bool bright = (fg & 8) != 0;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  look.reverse = bg != 0;
  switch (bg) {
    case 0: {
      int hue = fg & 7;
      look.bold = bright;
      look.underline = hue == 1 || hue == 4 || hue == 5;
      break;
    }
    case 7: look.bold = bright; break;
    case 3:
      look.bold = bright && fg != 15;
      look.underline = fg == 15;
      break;
    default:
      look.bold = bright;
      look.underline = true;
      break;
  }
  return look;
}

}  // namespace

CellLook LookOf(std::uint8_t attribute, ColourMode mode) {
  int fg = attribute & 15;
  int bg = (attribute >> 4) & 7;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  switch (mode) {
    case ColourMode::kSixteen:
      look.pair = 1 + bg * 16 + fg;
      look.foreground = CursesColour(fg) + (fg & 8);
      look.background = CursesColour(bg);
      break;
    case ColourMode::kEight:
      look.pair = bg * 8 + (7 - (fg & 7));
      look.foreground = CursesColour(fg);
      look.background = CursesColour(bg);
      look.bold = (fg & 8) != 0;
      break;
    case ColourMode::kMonochrome: look = MonochromeLook(attribute); break;
  }
  return look;
}

int HighestPair(ColourMode mode) {
  switch (mode) {
    case ColourMode::kSixteen: return 128;
    case ColourMode::kEight: return 63;
    default: return 0;
  }
}

char AcsLetterFor(std::uint8_t b) {
  // 0xB0-0xDF: shades, single and double lines (double lines become single ones), blocks.
  static const char range[48] = {
      'h', 'a', 'a', 'x', 'u', 'u', 'u', 'k', 'k', 'u', 'x', 'k', 'j', 'j', 'j', 'k',  // B0-BF
      'm', 'v', 'w', 't', 'q', 'n', 't', 't', 'm', 'l', 'v', 'w', 't', 'q', 'n', 'v',  // C0-CF
      'v', 'w', 'w', 'm', 'm', 'l', 'l', 'n', 'n', 'j', 'l', '0', '0', '0', '0', '0',  // D0-DF
  };
  if (b >= 0xB0 && b <= 0xDF) return range[b - 0xB0];
  switch (b) {
    case 0xFE: return '0';  // ■
    case 0xF8: return 'f';  // °
    case 0xF1: return 'g';  // ±
    case 0xF9:
    case 0xFA:
    case 0x07: return '~';  // bullets
    case 0xE3: return '{';  // π
    case 0xF3: return 'y';  // ≤
    case 0xF2: return 'z';  // ≥
    case 0x9C: return '}';  // £
    case 0x04: return '`';  // ♦
    case 0x10:
    case 0x1A: return '+';  // ► →
    case 0x11:
    case 0x1B: return ',';  // ◄ ←
    case 0x18:
    case 0x1E: return '-';  // ↑ ▲
    case 0x19:
    case 0x1F: return '.';  // ↓ ▼
    default: return 0;
  }
}

char AsciiFor(std::uint8_t b) {
  if (b >= 0x20 && b < 0x7F) return static_cast<char>(b);
  switch (AcsLetterFor(b)) {
    case 'q': return '-';
    case 'x': return '|';
    case 'l':
    case 'k':
    case 'm':
    case 'j':
    case 't':
    case 'u':
    case 'v':
    case 'w':
    case 'n': return '+';
    case 'h': return ':';
    case 'a':
    case '0': return '#';
    case 'f': return 'o';
    case 'g': return '+';
    case '~': return '*';
    case '+': return '>';
    case ',': return '<';
    case '-': return '^';
    case '.': return 'v';
    case 'y': return '<';
    case 'z': return '>';
    default: break;
  }
  // 0x80-0xA5: accented letters, then currency signs and punctuation.
  static const char letters[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounN";
  if (b >= 0x80 && b < 0x80 + std::strlen(letters)) return letters[b - 0x80];
  if (b == 0xE1) return 's';  // ß
  if (b == 0x00 || b == 0xFF) return ' ';
  return '?';
}

int CursorVisibilityFor(bool visible, int firstLine, int lastLine) {
  if (!visible || firstLine > lastLine) return 0;
  return firstLine == 0 ? 2 : 1;
}
