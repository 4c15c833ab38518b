// Which raw byte sequences the terminals send for the DOS extended keys. The maps
// are data: one common table for what nearly every terminal sends, plus extras for
// the families known to send more (chosen from TERM). The terminal database can
// teach a map more (terminal/terminfo_keys.h); these tables stay its fallback.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct KeySequence {
  std::string bytes;  // what the terminal sends
  std::string key;    // the DOS key value it stands for
};

enum class KeyFamily {
  kXterm,  // xterm, tmux, screen, vte and most emulators: modified keys as CSI 1;m,
           // Shift-F1..F10 as F13-F22 (F11 is F11 itself)
  kLinux,  // the Linux console: F1-F5 as ESC[[A..E, Shift-F1..F10 as F11-F20
  kRxvt,   // rxvt, Eterm, PuTTY and the VT220 line: Shift-F1..F10 as F11-F20
};

// The family of TERM; inside screen, "screen.NAME" is that of the outer terminal NAME.
KeyFamily KeyFamilyOfTerm(std::string_view term);

// The common table followed by the family's extras.
std::vector<KeySequence> KeyMapFor(KeyFamily family);

// Adds entries to map; an entry with the same bytes as one already there replaces it,
// so a later table wins over an earlier one.
void TeachKeys(std::vector<KeySequence>& map, const std::vector<KeySequence>& entries);

// A terminfo key capability and the DOS key value it stands for.
struct KeyCapability {
  std::string name;  // as tigetstr knows it: "kf18", "kLFT5"
  std::string key;
};

// The capabilities that name keys of the program on a terminal of this family: which
// function key number is Shift-F1 depends on it.
std::vector<KeyCapability> KeyCapabilitiesFor(KeyFamily family);

// The number of the terminfo function key (kfN) that is Shift-F1 in this family.
int ShiftF1FunctionKey(KeyFamily family);
