// The menu bar on row 1 with its pull-down menus.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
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

// (menu, item) of the choice, or (0, 0) for Esc.
std::pair<int, int> MenuBar(const MenuDefinition& menu);
