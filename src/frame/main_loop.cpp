#include "frame/main_loop.h"

#include "dos/working_place.h"
#include "features/areas/file_area_editor.h"
#include "features/export/export_directories.h"
#include "features/import/import_files.h"
#include "features/setup/setup_form.h"
#include "features/sorting/file_area_sort.h"
#include "features/sorting/message_area_sort.h"
#include "features/statistics/daily_statistics.h"
#include "frame/main_menu.h"
#include "frame/program_screens.h"
#include "frame/settings.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"

AfterFeature DispatchMenuCode(DosWorld& dos, int menuCode, Settings& settings, Session& session) {
  WorkingPlace place;
  switch (menuCode) {
    case menu_code::kImportFiles:
      ImportFiles(dos, settings, session.workCopyPath, session.areaList);
      return AfterFeature::kNextPass;
    case menu_code::kEditFileAreas:
      EditFileAreas(dos, settings, session.workCopyPath, session.areaList);
      return AfterFeature::kNextPass;
    case menu_code::kSortFileAreas:
      ShowStatusLine(1);
      place = RememberWorkingPlace(dos);
      SortFileAreas(dos, settings.proboDir);
      RestoreWorkingPlace(dos, place);
      return AfterFeature::kRestart;
    case menu_code::kExportDirectories:
      ShowStatusLine(20);
      ExportDirectories(dos, settings.proboDir, settings.programDir);
      return AfterFeature::kRestart;
    case menu_code::kSortMessageAreas:
      place = RememberWorkingPlace(dos);
      SortMessageAreas(dos, settings.proboDir, settings.hudsonBaseNumber);
      RestoreWorkingPlace(dos, place);
      return AfterFeature::kRestart;
    case menu_code::kDailyStatistics:
      ShowStatusLine(4);
      ShowDailyStatistics(dos, settings);
      return AfterFeature::kNextPass;
    case menu_code::kSetup:
      TakeOverSetupForm(SetupForm(dos, settings.programDir), settings, session.workCopyPath);
      return AfterFeature::kNextPass;
    case menu_code::kRunPbutilFi:
      place = RememberWorkingPlace(dos);
      RunPbutilFi(dos, settings.proboDir);
      RestoreWorkingPlace(dos, place);
      return AfterFeature::kNextPass;
    default: return AfterFeature::kNextPass;
  }
}

void RunMainLoop(DosWorld& dos, Settings& settings) {
  Session session{.workCopyPath = settings.copyPath, .areaList = {}};
  ScreenArray mainScreen(kScreenArraySize, 0);
  for (;;) {
    DrawMainScreen();
    ShowStatusLine(1);
    SaveScreenRows(1, 25, mainScreen);
    const int menuCode = MainMenu(dos, mainScreen);
    // The pull-down goes; row 1 keeps the menu bar as it was left.
    RestoreScreenRows(2, 25, mainScreen);
    if (DispatchMenuCode(dos, menuCode, settings, session) == AfterFeature::kRestart) return;
  }
}
