#include "frame/main_menu.h"

#include "command/command.h"
#include "dos/cp437.h"
#include "frame/program_screens.h"
#include "screen/text_screen.h"

namespace {

constexpr int kExitMenu = 4;
constexpr int kProgramEndItem = 1;
constexpr int kShellItem = 2;

struct MenuChoice {
  int menu;
  int item;
  std::int16_t code;
};

// The items of the first three menus and their codes.
constexpr MenuChoice kMenuCodes[] = {
    {1, 1, menu_code::kImportFiles},
    {1, 2, menu_code::kEditFileAreas},
    {1, 3, menu_code::kSortFileAreas},
    {1, 4, menu_code::kExportDirectories},
    {2, 1, menu_code::kSortMessageAreas},
    {3, 1, menu_code::kDailyStatistics},
    {3, 2, menu_code::kSetup},
    {3, 3, menu_code::kRunPbutilFi},
};

}  // namespace

MenuDefinition MainMenuDefinition() {
  MenuDefinition menu;
  menu.titles = {"", "^Files", "^Message", "^Diverse", "^Exit"};
  menu.items = {
      {},
      {"", "^Files von Datenträger"_dos, "File ^Bearbeiten", "FileAreas-^AlphaSort", "^Export Verzeichnisse"_dos},
      {"", "MsGAreas-^AlphaSort"},
      {"", "^Tagesstatistik", "^Setup", "^Aufruf pbutil FI"},
      {"", "^Programm-Ende", "D^os"},
  };
  menu.counts = {0, 4, 1, 3, 2};
  return menu;
}

void ShowShellScreen() {
  SetColour(7, 0);
  ClearScreen();
  SetColour(15, 3);
  MoveCursor(1, 1);
  PutText(std::string(80, ' '), true);
  PrintCentered("   Zurück zum Programm DAVAzad  "_dos, 1);
  SetColour(15, 4);
  PrintCentered("   >  E X I T  <   ", 3);
  PutText("", true);
  SetColour(7, 0);
}

int MainMenu(DosWorld& dos, const ScreenArray& mainScreen) {
  const MenuDefinition menu = MainMenuDefinition();
  for (;;) {
    const auto [chosen, item, quit] = MenuBar(menu);
    if (quit) ExitScreen();  // "Q" anywhere in the menu ends the program
    for (const MenuChoice& choice : kMenuCodes)
      if (choice.menu == chosen && choice.item == item) return choice.code;
    if (chosen == kExitMenu && item == kProgramEndItem) ExitScreen();
    if (chosen == kExitMenu && item == kShellItem) {
      ShowShellScreen();
      RunInteractiveShell(dos);
      RestoreScreenRows(1, 25, mainScreen);
    }
  }
}
