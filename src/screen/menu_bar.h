// The menu bar on row 1 with its pull-down menus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/pulldown.h"

struct MenuDefinition {
  std::vector<std::string> titles;  // index 0 unused
  MenuItems items;                  // [menu][item], index 0 unused
  std::vector<int> counts;          // index 0 unused
  std::string alignment = "L";
  char marker = '^';
  int shadow = 16;
  ColourPair normal{0, 7};
  ColourPair selected{15, 4};
  ColourPair hotkey{15, 7};
};

// How the menu bar was left: an item chosen, Esc (menu and item 0), or "Q" typed
// in the bar or in a pull-down, which is left on the screen as it stood for the
// caller to act on.
struct MenuBarChoice {
  int menu = 0;
  int item = 0;
  bool quit = false;
  bool operator==(const MenuBarChoice&) const = default;
};

MenuBarChoice MenuBar(const MenuDefinition& menu);
