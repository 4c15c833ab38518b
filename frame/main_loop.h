// The main loop: one pass per menu choice, and the dispatch of the menu codes.
#pragma once

enum class AfterFeature { kNextPass, kRestart };

// Runs the feature of a menu code (11-14, 21, 31-33; any other code does nothing).
AfterFeature DispatchMenuCode(int menuCode);

// Runs passes until a feature asks for a restart; the program ends elsewhere.
void RunMainLoop();
