// The main loop: one pass per menu choice, and the dispatch of the menu codes.
#pragma once

struct DosWorld;

enum class AfterFeature { kNextPass, kRestart };

// Runs the feature of a menu code (menu_code in screen/menu_bar.h; any other code does nothing).
AfterFeature DispatchMenuCode(DosWorld& dos, int menuCode);

// Runs passes until a feature asks for a restart; the program ends elsewhere.
void RunMainLoop(DosWorld& dos);
