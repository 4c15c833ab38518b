// The program's main menu: its titles and items, the codes of its choices, and
// the "D^os" item's command shell.
#pragma once

#include <cstdint>

#include "screen/menu_bar.h"
#include "terminal/cell_screen.h"

struct DosWorld;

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

// Returns the menu code of a choice; ends the program through the exit screen for
// "^Programm-Ende" and for "Q" in the bar or a pull-down; runs the shell for
// "D^os", after which mainScreen (the screen as the menu opened) is shown again.
int MainMenu(DosWorld& dos, const ScreenArray& mainScreen);
