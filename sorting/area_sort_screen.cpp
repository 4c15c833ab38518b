#include "sorting/area_sort_screen.h"

#include "screen/text_screen.h"
#include "screen/window.h"

void DrawSortWindow() { DrawWindow(8, 20, 15, 60, 0, 3, 0, 2, 0, 0, ""); }

void ShowCentredName(const std::string& text, int row) {
  PrintCentered(std::string(36, ' '), row);
  PrintCentered(text.substr(0, 36), row);
}
