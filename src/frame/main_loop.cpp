#include "frame/main_loop.h"

#include "features/areas/file_area_editor.h"
#include "features/export/export_directories.h"
#include "frame/settings.h"
#include "features/import/import_files.h"
#include "dos/working_place.h"
#include "screen/boxes.h"
#include "frame/main_menu.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "features/setup/setup_form.h"
#include "features/sorting/file_area_sort.h"
#include "features/sorting/message_area_sort.h"
#include "features/statistics/daily_statistics.h"

AfterFeature DispatchMenuCode(int menuCode, Settings& settings, Session& session) {
  WorkingPlace place;
  switch (menuCode) {
    case menu_code::kImportFiles:
      ImportFiles(settings, session.workCopyPath, session.areaList);
      return AfterFeature::kNextPass;
    case menu_code::kEditFileAreas:
      EditFileAreas(settings, session.workCopyPath, session.areaList);
      return AfterFeature::kNextPass;
    case menu_code::kSortFileAreas:
      ShowStatusLine(1);
      place = RememberWorkingPlace();
      SortFileAreas(settings.proboDir);
      RestoreWorkingPlace(place);
      return AfterFeature::kRestart;
    case menu_code::kExportDirectories:
      ShowStatusLine(20);
      ExportDirectories(settings.proboDir, settings.programDir);
      return AfterFeature::kRestart;
    case menu_code::kSortMessageAreas:
      place = RememberWorkingPlace();
      SortMessageAreas(settings.proboDir, settings.hudsonBaseNumber);
      RestoreWorkingPlace(place);
      return AfterFeature::kRestart;
    case menu_code::kDailyStatistics:
      ShowStatusLine(4);
      ShowDailyStatistics(settings);
      return AfterFeature::kNextPass;
    case menu_code::kSetup:
      TakeOverSetupForm(SetupForm(settings.programDir), settings, session.workCopyPath);
      return AfterFeature::kNextPass;
    case menu_code::kRunPbutilFi:
      place = RememberWorkingPlace();
      RunPbutilFi(settings.proboDir);
      RestoreWorkingPlace(place);
      return AfterFeature::kNextPass;
    default:
      return AfterFeature::kNextPass;
  }
}

void RunMainLoop(Settings& settings) {
  Session session{.workCopyPath = settings.copyPath, .areaList = {}};
  ScreenArray mainScreen(kScreenArraySize, 0);
  for (;;) {
    DrawMainScreen();
    ShowStatusLine(1);
    SaveScreenRows(1, 25, mainScreen);
    const int menuCode = MainMenu(mainScreen);
    // The pull-down goes; row 1 keeps the menu bar as it was left.
    RestoreScreenRows(2, 25, mainScreen);
    if (DispatchMenuCode(menuCode, settings, session) == AfterFeature::kRestart) return;
  }
}
