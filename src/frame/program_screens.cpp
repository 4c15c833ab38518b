#include "frame/program_screens.h"

#include <string>

#include "dos/build_info.h"
#include "dos/cp437.h"
#include "dos/program_exit.h"
#include "screen/text_screen.h"
#include "screen/window.h"

void DrawMainScreen() {
  const std::string lowerHalfBlocks(80, static_cast<char>(220));
  SetColour(8, 7);
  MoveCursor(2, 1);
  PutText(lowerHalfBlocks);
  MoveCursor(24, 1);
  PutText(lowerHalfBlocks);
  SetColour(15, 7);
  MoveCursor(3, 1);
  for (int row = 3; row <= 23; ++row) PutText(std::string(80, static_cast<char>(177)), true);
  DrawWindow({.top = 19,
              .left = 59,
              .bottom = 21,
              .right = 75,
              .foreground = 0,
              .background = 7,
              .frameStyle = 2,
              .shadow = 16});
  SetColour(15, 7);
  MoveCursor(20, 61);
  PutText("DAVazad " DAVAZAD_VERSION "ß"_dos, true);
}

void ExitScreen() {
  DrawWindow({.top = 8,
              .left = 20,
              .bottom = 15,
              .right = 60,
              .foreground = 0,
              .background = 7,
              .frameStyle = 2,
              .shadow = 0});
  SetColour(12, 7);
  PrintCentered("Thank's for using", 10);
  SetColour(15, 7);
  PrintCentered(" DAVAzad ", 13);
  WaitKeyOrSeconds(2);
  SetColour(7, 0);
  ClearScreen();
  throw ProgramExit{0};
}
