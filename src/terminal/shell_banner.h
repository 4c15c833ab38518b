// The top rows of the screen written for the plain terminal, while curses has let
// go of it: shown above an interactive shell, whose prompt then comes under them.
// Private to terminal/.
#pragma once

#include <string>

#include "terminal/cell_screen.h"

// The bytes that clear the terminal and show rows 1 to rows, each ended by a
// newline; colours as ANSI escapes unless colours is false, glyphs as UTF-8 or,
// without utf8, as ASCII stand-ins.
std::string ShellBannerBytes(const CellScreen& screen, int rows, bool colours, bool utf8);
