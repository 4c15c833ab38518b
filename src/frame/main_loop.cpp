#include "frame/main_loop.h"

#include "features/areas/file_area_editor.h"
#include "features/export/export_directories.h"
#include "frame/settings.h"
#include "features/import/import_files.h"
#include "dos/working_place.h"
#include "screen/boxes.h"
#include "screen/menu_bar.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "features/setup/setup_form.h"
#include "features/sorting/file_area_sort.h"
#include "features/sorting/message_area_sort.h"
#include "state/program_state.h"
#include "features/statistics/daily_statistics.h"

AfterFeature DispatchMenuCode(int menuCode) {
  WorkingPlace place;
  switch (menuCode) {
    case menu_code::kImportFiles:
      ImportFiles(State.WorkCopyPath);
      return AfterFeature::kNextPass;
    case menu_code::kEditFileAreas:
      EditFileAreas(State.ProboDir, State.WorkCopyPath);
      return AfterFeature::kNextPass;
    case menu_code::kSortFileAreas:
      ShowStatusLine(1);
      place = RememberWorkingPlace();
      SortFileAreas(State.ProboDir);
      RestoreWorkingPlace(place);
      return AfterFeature::kRestart;
    case menu_code::kExportDirectories:
      ShowStatusLine(20);
      ExportDirectories(State.ProboDir);
      return AfterFeature::kRestart;
    case menu_code::kSortMessageAreas:
      place = RememberWorkingPlace();
      SortMessageAreas(State.ProboDir, State.HudsonBaseNumber);
      RestoreWorkingPlace(place);
      return AfterFeature::kRestart;
    case menu_code::kDailyStatistics:
      ShowStatusLine(4);
      ShowDailyStatistics();
      return AfterFeature::kNextPass;
    case menu_code::kSetup:
      TakeOverSetupForm(SetupForm(State.ProgramDir));
      return AfterFeature::kNextPass;
    case menu_code::kRunPbutilFi:
      place = RememberWorkingPlace();
      RunPbutilFi(State.ProboDir);
      RestoreWorkingPlace(place);
      return AfterFeature::kNextPass;
    default:
      return AfterFeature::kNextPass;
  }
}

void RunMainLoop() {
  for (;;) {
    DrawMainScreen();
    ShowStatusLine(1);
    SaveScreenRows(1, 25, State.ScreenBuffer);
    const int menuCode = MainMenu(State.ScreenBuffer);
    // The pull-down goes; row 1 keeps the menu bar as it was left.
    RestoreScreenRows(2, 25, State.ScreenBuffer);
    if (DispatchMenuCode(menuCode) == AfterFeature::kRestart) return;
  }
}
