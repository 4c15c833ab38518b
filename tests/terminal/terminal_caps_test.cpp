#include "terminal/terminal_caps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(TerminalCaps, ChoosesTheColourModeFromTheTerminalsFacts) {
  struct Case {
    TerminalFacts facts;
    ColourMode mode;
  };
  const Case cases[] = {
      {{"", true, 256, 65536}, ColourMode::kSixteen},      // xterm-256color, tmux-256color
      {{"", true, 16, 256}, ColourMode::kSixteen},         // xterm-16color
      {{"", true, 8, 64}, ColourMode::kEight},             // xterm, screen, linux
      {{"", true, 256, 64}, ColourMode::kEight},           // too few pairs for 16 x 8
      {{"1", true, 256, 65536}, ColourMode::kMonochrome},  // NO_COLOR
      {{"", false, 0, 0}, ColourMode::kMonochrome},        // vt100
      {{"", true, 2, 2}, ColourMode::kMonochrome},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseColourMode(c.facts), c.mode) << c.facts.colours << " " << c.facts.colourPairs;
}

TEST(TerminalCaps, PcColoursHaveBlueAndRedTheOtherWayRound) {
  // Indexed by PC colour. Red and blue swap their bits, so 1 becomes 4 and 3 becomes 6, while 0,
  // 2, 5 and 7 keep their value.
  const int curses[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(CursesColour(pc), curses[pc]) << pc;
}

TEST(TerminalCaps, EachAttributeHasItsOwnLook) {
  struct Case {
    std::uint8_t attribute;
    ColourMode mode;
    CellLook look;
  };
  const Case cases[] = {
      {0x07, ColourMode::kEight, {0, 7, 0, false, false, false, false}},  // the default pair
      {0x1F, ColourMode::kEight, {8, 7, 4, true, false, false, false}},
      {0x4E, ColourMode::kEight, {33, 3, 1, true, false, false, false}},
      {0x9E, ColourMode::kEight, {9, 3, 4, true, true, false, false}},
      {0x07, ColourMode::kSixteen, {8, 7, 0, false, false, false, false}},
      {0x1F, ColourMode::kSixteen, {32, 15, 4, false, false, false, false}},
      {0x8C, ColourMode::kSixteen, {13, 9, 0, false, true, false, false}},
      {0x70, ColourMode::kMonochrome, {0, 7, 0, false, false, true, false}},
      {0x0F, ColourMode::kMonochrome, {0, 7, 0, true, false, false, false}},
      {0x01, ColourMode::kMonochrome, {0, 7, 0, false, false, false, true}},
      {0x30, ColourMode::kMonochrome, {0, 7, 0, false, false, true, false}},  // message box
      {0x3F, ColourMode::kMonochrome, {0, 7, 0, false, false, true, true}},   // cursor bar
      {0x4F, ColourMode::kMonochrome, {0, 7, 0, true, false, true, true}},    // highlighted item
      {0x0E, ColourMode::kMonochrome, {0, 7, 0, true, false, false, false}},  // move mark
      {0x0C, ColourMode::kMonochrome, {0, 7, 0, true, false, false, true}},   // delete mark
      {0x7E, ColourMode::kMonochrome, {0, 7, 0, true, false, true, false}},   // browser bar
      {0x82, ColourMode::kMonochrome, {0, 7, 0, false, true, false, false}},  // blinking green
  };
  for (const Case& c : cases) {
    CellLook look = LookOf(c.attribute, c.mode);
    std::string label = std::to_string(c.attribute) + " mode " + std::to_string(static_cast<int>(c.mode));
    EXPECT_EQ(look.pair, c.look.pair) << label;
    if (c.mode != ColourMode::kMonochrome) {
      EXPECT_EQ(look.foreground, c.look.foreground) << label;
      EXPECT_EQ(look.background, c.look.background) << label;
    }
    EXPECT_EQ(look.bold, c.look.bold) << label;
    EXPECT_EQ(look.blink, c.look.blink) << label;
    EXPECT_EQ(look.reverse, c.look.reverse) << label;
    EXPECT_EQ(look.underline, c.look.underline) << label;
  }
}

// Blink and the colour pair do not enter the name, so two looks that differ only there count as
// the same.
std::string LookName(const CellLook& look) {
  std::string name;
  if (look.reverse) name += "reverse ";
  if (look.bold) name += "bold ";
  if (look.underline) name += "underline ";
  return name.empty() ? "normal" : name;
}

// The attributes each screen shows side by side that tell things apart by colour
// alone: without colours they must still look different.
TEST(TerminalCaps, MonochromeKeepsApartWhatEachScreenTellsApartByColour) {
  struct Screen {
    const char* what;
    std::vector<std::uint8_t> attributes;
  };
  const Screen screens[] = {
      // plain, move, delete line; the cursor bar on each of them
      {"file list", {0x07, 0x0E, 0x0C, 0x3F, 0x4E, 0x7C}},
      // entry, marked entry, the cursor bar on each; the heading
      {"export list", {0x70, 0x7E, 0x3F, 0x4E}},
      {"area list", {0x70, 0x3F}},
      {"drive browser", {0x70, 0x7E}},
      // item, hot key, chosen item
      {"menu", {0x70, 0x7F, 0x4F}},
      // text, key
      {"status line", {0x30, 0x3E}},
      // box, text, [J/N], "Weiter mit Taste"
      {"message box", {0x30, 0x3F, 0x4F}},
      {"message box prompt", {0x30, 0x7F}},
      // field, the field being edited
      {"form", {0x70, 0x1F}},
      {"import description", {0x70, 0x1F}},
      // labels, values
      {"statistics", {0x70, 0x7F}},
      {"quit box", {0x70, 0x7C}},
      {"error window", {0x70, 0x79}},
  };
  for (const Screen& screen : screens) {
    std::set<std::string> looks;
    std::string seen;
    for (std::uint8_t attribute : screen.attributes) {
      std::string look = LookName(LookOf(attribute, ColourMode::kMonochrome));
      seen += std::to_string(attribute) + ": " + look + "; ";
      looks.insert(look);
    }
    // Equal looks collapse in the set, so a smaller size means that two attributes cannot be told
    // apart. Listing an attribute twice for one screen would fail as well.
    EXPECT_EQ(looks.size(), screen.attributes.size()) << screen.what << ": " << seen;
  }
}

TEST(TerminalCaps, PairsAreDistinctAndWithinTheTerminalsRange) {
  for (ColourMode mode : {ColourMode::kEight, ColourMode::kSixteen}) {
    std::set<std::pair<int, int>> colours;
    std::set<int> pairs;
    for (int attribute = 0; attribute < 128; ++attribute) {
      CellLook look = LookOf(static_cast<std::uint8_t>(attribute), mode);
      EXPECT_GE(look.pair, 0);
      EXPECT_LE(look.pair, HighestPair(mode));
      // One pair per colour combination, so a pair never has to change while it is shown.
      if (colours.insert({look.foreground, look.background}).second) {
        EXPECT_TRUE(pairs.insert(look.pair).second);
      }
    }
    // In kEight bold carries the brightness, which leaves 8 x 8 = 64 combinations; kSixteen has 16
    // foregrounds on 8 backgrounds.
    EXPECT_EQ(pairs.size(), mode == ColourMode::kEight ? 64u : 128u);
  }
}

TEST(TerminalCaps, GlyphsFallBackToLineDrawingThenAscii) {
  struct Case {
    std::uint8_t byte;
    char acs;
    char ascii;
  };
  const Case cases[] = {
      {0xC4, 'q', '-'}, {0xCD, 'q', '-'}, {0xB3, 'x', '|'}, {0xBA, 'x', '|'}, {0xC9, 'l', '+'},
      {0xBB, 'k', '+'}, {0xC8, 'm', '+'}, {0xD9, 'j', '+'}, {0xC5, 'n', '+'}, {0xB0, 'h', ':'},
      {0xB1, 'a', '#'}, {0xDB, '0', '#'}, {0xDC, '0', '#'}, {0xF8, 'f', 'o'}, {0x84, 0, 'a'},
      {0x9A, 0, 'U'},   {0xE1, 0, 's'},   {'A', 0, 'A'},    {0x01, 0, '?'},   {0xEA, 0, '?'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AcsLetterFor(c.byte), c.acs) << int(c.byte);
    EXPECT_EQ(AsciiFor(c.byte), c.ascii) << int(c.byte);
  }
}

TEST(TerminalCaps, CursorShapeChoosesTheCursor) {
  EXPECT_EQ(CursorVisibilityFor(false, 6, 7), 0);
  EXPECT_EQ(CursorVisibilityFor(true, 6, 7), 1);
  EXPECT_EQ(CursorVisibilityFor(true, 5, 15), 1);
  EXPECT_EQ(CursorVisibilityFor(true, 0, 15), 2);
  EXPECT_EQ(CursorVisibilityFor(true, 8, 0), 0);  // first line below the last: hidden, as on the PC
}

}  // namespace
