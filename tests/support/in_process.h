// In-process tests: a headless console with a key script, and a fresh screen.
#pragma once

#include <string>

#include "terminal/cell_screen.h"
#include "terminal/console.h"

// Installs a script console reading keys from script (key-script syntax) and clears
// the screen to blanks in 7 on 0. Dumps go nowhere.
void UseScriptKeys(const std::string& script);

// The text of row (1-25) from column for length cells, as UTF-8.
std::string ScreenText(int row, int column, int length);
// The whole row as UTF-8.
std::string ScreenRow(int row);
int AttributeAt(int row, int column);

// The status with which body ends the program, or -1 when it returns.
template <typename Body>
int ExitStatusOf(Body body) {
  try {
    body();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return -1;
}
