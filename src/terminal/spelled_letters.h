// For a terminal whose character set lacks the German letters: ä ö ü Ä Ö Ü ß are
// written out as ae oe ue Ae Oe Ue ss where the screen has room for the second
// letter, since "grose" for "große" reads as another word.
// Private to terminal/.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "terminal/cell_screen.h"

// Which CP437 bytes the terminal shows as themselves.
using ShownGlyphs = std::array<bool, 256>;

// Writes out the letters the terminal does not show, row by row. Room comes only
// from blanks of the same colour that follow the text: a text (words with single
// blanks between them) may push into the gap of two or more blanks after it, or
// into the blanks at the end of its run of one colour, but always leaves one of
// them (all of them at the end of the row), so no other column of the screen moves
// and no two texts run together. Letters without room stay as they are.
void SpellOutLetters(CellScreen& screen, const ShownGlyphs& shown);

// The two letters a German letter (CP437) is written as ("ae" for ä), or "".
std::string SpelledOutLetter(std::uint8_t ch);
