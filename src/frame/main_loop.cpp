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

AfterFeature DispatchMenuCode(DosWorld& dos, int menuCode) {
  WorkingPlace place;
  switch (menuCode) {
    case menu_code::kImportFiles:
      ImportFiles(dos, State.WorkCopyPath);
      return AfterFeature::kNextPass;
    case menu_code::kEditFileAreas:
      EditFileAreas(dos, State.ProboDir, State.WorkCopyPath);
      return AfterFeature::kNextPass;
    case menu_code::kSortFileAreas:
      ShowStatusLine(1);
      place = RememberWorkingPlace(dos);
      SortFileAreas(dos, State.ProboDir);
      RestoreWorkingPlace(dos, place);
      return AfterFeature::kRestart;
    case menu_code::kExportDirectories:
      ShowStatusLine(20);
      ExportDirectories(dos, State.ProboDir);
      return AfterFeature::kRestart;
    case menu_code::kSortMessageAreas:
      place = RememberWorkingPlace(dos);
      SortMessageAreas(dos, State.ProboDir, State.HudsonBaseNumber);
      RestoreWorkingPlace(dos, place);
      return AfterFeature::kRestart;
    case menu_code::kDailyStatistics:
      ShowStatusLine(4);
      ShowDailyStatistics(dos);
      return AfterFeature::kNextPass;
    case menu_code::kSetup:
      TakeOverSetupForm(SetupForm(dos, State.ProgramDir));
      return AfterFeature::kNextPass;
    case menu_code::kRunPbutilFi:
      place = RememberWorkingPlace(dos);
      RunPbutilFi(dos, State.ProboDir);
      RestoreWorkingPlace(dos, place);
      return AfterFeature::kNextPass;
    default:
      return AfterFeature::kNextPass;
  }
}

void RunMainLoop(DosWorld& dos) {
  for (;;) {
    DrawMainScreen();
    ShowStatusLine(1);
    SaveScreenRows(1, 25, State.ScreenBuffer, State.VideoSegment);
    const int menuCode = MainMenu(dos, State.VideoSegment);
    // The pull-down goes; row 1 keeps the menu bar as it was left.
    RestoreScreenRows(2, 25, State.ScreenBuffer, State.VideoSegment);
    if (DispatchMenuCode(dos, menuCode) == AfterFeature::kRestart) return;
  }
}
