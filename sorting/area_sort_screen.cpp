#include "sorting/area_sort_screen.h"

#include "platform/dos_fs.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "screen/window.h"

void DrawSortWindow() { DrawWindow(8, 20, 15, 60, 0, 3, 0, 2, 0, 0, ""); }

void ShowCentredName(const std::string& text, int row) {
  // Blanks go first because a shorter name would otherwise leave the ends of a longer earlier one
  // standing.
  PrintCentered(std::string(36, ' '), row);
  PrintCentered(text.substr(0, 36), row);
}

bool ConfirmAreaSort(const std::string& table, const std::string& missingLine) {
  if (!FileExists(table)) {
    MessageBox(3, missingLine, "Umgebungsvariable z.b. PB=C:\\PB setzen", "oder DAVAzad aus Probo-Dir starten");
    return false;
  }
  ShowStatusLine(5);
  return AskYesNo("", "Sortieren starten ?", "");
}
