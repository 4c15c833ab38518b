// The pull-down list selector and the hot-key text printer.
#pragma once

#include <string>
#include <vector>

struct ColourPair {
  int foreground = 0;
  int background = 7;
};

// Items indexed [menu][item], both from 1 (index 0 unused).
using MenuItems = std::vector<std::vector<std::string>>;

// Modes of PrintHotkeyText.
namespace hotkey_mode {
inline constexpr int kNormal = 1;       // the hot key in its own colours
inline constexpr int kHighlighted = 2;  // all of the text in the highlight colours
}  // namespace hotkey_mode

// Results of PullDownSelect besides the item chosen (1 to count).
namespace pulldown_result {
inline constexpr int kRejected = 0;  // the inputs were rejected; nothing was drawn
inline constexpr int kEscape = 27;
inline constexpr int kLeft = -99;   // open the menu to the left
inline constexpr int kRight = -98;  // open the menu to the right
inline constexpr int kQuit = -97;   // "Q" was typed; what it means is the caller's
}  // namespace pulldown_result

// The marker itself is never written.
void PrintHotkeyText(const std::string& text, ColourPair hotkey, ColourPair highlight, ColourPair normal, char marker,
                     int mode);

// One pull-down: the items 1 to count of a menu in rows from top, between the
// columns left and right, aligned "L", "C" or "R" (either case), each with the hot
// key after its marker, in the three colours.
struct PullDown {
  int menu = 1;
  int count = 0;
  std::string alignment = "L";
  int left = 1;
  int right = 80;
  int top = 1;
  char marker = '^';
  ColourPair normal{0, 7};
  ColourPair highlight{15, 4};
  ColourPair hotkey{15, 7};
};

// Returns the item chosen (1 to count) or one of pulldown_result.
int PullDownSelect(const MenuItems& items, const PullDown& pullDown);
