// The program's own full screens: the desktop under the menu bar (shaded field,
// edge rows and the version box) and the farewell box it leaves through.
#pragma once

// Rows 2 to 24; rows 1 and 25 (menu bar and status line) are left as they are.
void DrawMainScreen();

// Shows the farewell for two seconds or a key, clears the screen and ends the
// program with status 0 (throws ProgramExit).
[[noreturn]] void ExitScreen();
