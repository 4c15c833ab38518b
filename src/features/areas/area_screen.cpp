#include "features/areas/area_screen.h"

#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "screen/window.h"

void DrawAreaScreen(const std::string& title, int statusNumber) {
  DrawWindow(WorkWindow());
  SetColour(14, 3);
  MoveCursor(5, 6);
  PutText(std::string(69, ' '));
  PrintCentered(title, 5);
  ShowStatusLine(statusNumber);
}

void RepaintDesktop() {
  SetColour(15, 7);
  for (int row = 3; row <= 23; ++row) {
    MoveCursor(row, 1);
    PutText(std::string(80, '\xb1'));
  }
}
