// The menu bar on row 1 with its pull-down menus, and the program's main menu.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "screen/pulldown.h"

struct DosWorld;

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

// The program's menu: titles, items, counts 4, 1, 3, 2 and the standard colours.
MenuDefinition MainMenuDefinition();

// The screen shown while the command shell of "D^os" runs.
void ShowShellScreen();

// The menu codes of the main menu's items.
namespace menu_code {
inline constexpr std::int16_t kImportFiles = 11;        // "^Files von Datenträger"
inline constexpr std::int16_t kEditFileAreas = 12;      // "File ^Bearbeiten"
inline constexpr std::int16_t kSortFileAreas = 13;      // "FileAreas-^AlphaSort"
inline constexpr std::int16_t kExportDirectories = 14;  // "^Export Verzeichnisse"
inline constexpr std::int16_t kSortMessageAreas = 21;   // "MsGAreas-^AlphaSort"
inline constexpr std::int16_t kDailyStatistics = 31;    // "^Tagesstatistik"
inline constexpr std::int16_t kSetup = 32;              // "^Setup"
inline constexpr std::int16_t kRunPbutilFi = 33;        // "^Aufruf pbutil FI"
}  // namespace menu_code

// Returns the menu code of a choice; ends the program for "^Programm-Ende" and runs
// the shell for "D^os".
int MainMenu(DosWorld& dos, unsigned short videoSegment);
