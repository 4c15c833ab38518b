#include "frame/main_loop.h"

#include "areas/file_area_editor.h"
#include "export/export_directories.h"
#include "frame/settings.h"
#include "import/import_files.h"
#include "platform/working_place.h"
#include "screen/boxes.h"
#include "screen/menu_bar.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "setup/setup_form.h"
#include "sorting/file_area_sort.h"
#include "sorting/message_area_sort.h"
#include "state/program_state.h"
#include "statistics/daily_statistics.h"

AfterFeature DispatchMenuCode(int menuCode) {
  WorkingPlace place;
  switch (menuCode) {
    case 11:
      ImportFiles(State.WorkCopyPath);
      return AfterFeature::kNextPass;
    case 12:
      EditFileAreas(State.ProboDir, State.WorkCopyPath);
      return AfterFeature::kNextPass;
    case 13:
      ShowStatusLine(1);
      place = RememberWorkingPlace();
      SortFileAreas(State.ProboDir);
      RestoreWorkingPlace(place);
      return AfterFeature::kRestart;
    case 14:
      ShowStatusLine(20);
      ExportDirectories(State.ProboDir);
      return AfterFeature::kRestart;
    case 21:
      place = RememberWorkingPlace();
      SortMessageAreas(State.ProboDir, State.HudsonBaseNumber);
      RestoreWorkingPlace(place);
      return AfterFeature::kRestart;
    case 31:
      ShowStatusLine(4);
      ShowDailyStatistics();
      return AfterFeature::kNextPass;
    case 32:
      SetupForm();
      TakeOverSetupForm();
      return AfterFeature::kNextPass;
    case 33:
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
    SaveScreenRows(1, 25, State.ScreenBuffer, State.VideoSegment);
    State.LastListKey = 0;
    State.MenuCode = static_cast<std::int16_t>(MainMenu(State.VideoSegment));
    // The pull-down goes; row 1 keeps the menu bar as it was left.
    RestoreScreenRows(2, 25, State.ScreenBuffer, State.VideoSegment);
    if (DispatchMenuCode(State.MenuCode) == AfterFeature::kRestart) return;
  }
}
