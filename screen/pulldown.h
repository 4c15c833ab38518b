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

// mode 1 normal, 2 highlighted; the marker itself is never written.
void PrintHotkeyText(const std::string& text, ColourPair hotkey, ColourPair highlight, ColourPair normal,
                     char marker, int mode);

// Returns the item chosen (1 to count), 27 for Esc, -99 Left, -98 Right, 0 for rejected inputs.
int PullDownSelect(const MenuItems& items, int menu, int count, const std::string& alignment, int left,
                   int right, int top, char marker, ColourPair normal, ColourPair highlight,
                   ColourPair hotkey);
