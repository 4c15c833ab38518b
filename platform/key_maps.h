// Which raw byte sequences the terminals send for the DOS extended keys. The maps
// are data: one common table for what nearly every terminal sends, plus extras for
// the families known to send more (chosen from TERM).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct KeySequence {
  std::string bytes;  // what the terminal sends
  std::string key;    // the DOS key value it stands for
};

enum class KeyFamily {
  kXterm,  // xterm, tmux, screen, rxvt, vte and most emulators: modified keys as CSI 1;m
  kLinux,  // the Linux console: F1-F5 as ESC[[A..E, Shift-F1..F10 as F11-F20
};

KeyFamily KeyFamilyOfTerm(std::string_view term);

// The common table followed by the family's extras; a later entry wins over an
// earlier one with the same bytes.
std::vector<KeySequence> KeyMapFor(KeyFamily family);
