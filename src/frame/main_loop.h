// The main loop: one pass per menu choice, and the dispatch of the menu codes.
// Private to frame/.
#pragma once

#include <string>

#include "features/areas/area_list.h"
#include "features/setup/program_settings.h"

struct DosWorld;

enum class AfterFeature { kNextPass, kRestart };

// What the main loop keeps from one menu choice to the next; a restart starts afresh.
struct Session {
  std::string workCopyPath;   // where the import starts; a copy path of the setup replaces it
  AreaListPosition areaList;  // where the area list was left
};

// Runs the feature of a menu code (menu_code in frame/main_menu.h; any other code does nothing).
AfterFeature DispatchMenuCode(DosWorld& dos, int menuCode, Settings& settings, Session& session);

// Runs passes until a feature asks for a restart; the program ends elsewhere.
void RunMainLoop(DosWorld& dos, Settings& settings);
