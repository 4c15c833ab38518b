#include "frame/startup.h"

#include "dos/cp437.h"
#include "dos/dos_text.h"
#include "dos/dos_world.h"
#include "features/statistics/daily_statistics.h"
#include "frame/error_log.h"
#include "frame/program_screens.h"
#include "frame/settings.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "terminal/console.h"

bool IsStatisticsCommandLine(const std::string& commandLine) {
  return UpperAscii(TrimLeadingBlanks(commandLine)) == "STATI";
}

void StartUp(DosWorld& dos, ErrorLog& log, Settings& settings) {
  dos.failure.handler = FailureReporter(log, dos);
  if (!ReadSettings(dos, settings)) {
    ClearScreen();
    DrawMainScreen();
    MessageBox(box_kind::kAnyKey, "Ich kann die DAVAzad.cfg nicht finden.", "Bitte Menü Diverse/Setup unbedingt"_dos,
               "zuerst aufrufen");
  }
  DrawMainScreen();
}

void RunStatisticsOnly(DosWorld& dos, Settings& settings) {
  SetColour(0, 1);
  ClearScreen();
  SetColour(15, 1);
  PrintCentered("<ESC = Ende>", 25);
  ShowDailyStatistics(dos, settings);
  throw ProgramExit{0};
}
