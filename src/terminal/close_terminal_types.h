// Terminal types to fall back on when the terminal database has no entry for
// TERM: a system with only the base entries (no ncurses-term) lacks putty,
// kitty, konsole and many more, whose terminals all understand what a close base
// entry sends.
// Private to terminal/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The entries to try for term, closest first: its family (the name up to the first
// "-" or "."), xterm-256color for a 256-colour name, then xterm and vt100.
std::vector<std::string> CloseTerminalTypes(std::string_view term);

// The line that says which entry is used instead of term, and where term's own is.
std::string CloseTerminalTypeNotice(std::string_view term, std::string_view used);
