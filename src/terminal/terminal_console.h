// The terminal console: the cell screen shown through ncursesw, keys decoded from
// the terminal's bytes.
#pragma once

#include <memory>
#include <string>

#include "terminal/console.h"

struct TerminalOptions {
  bool monochrome = false;  // NO_COLOR or a terminal without colours
};

// nullptr and an error text when no terminal can be used.
std::unique_ptr<Console> MakeTerminalConsole(const TerminalOptions& options, std::string& error);
