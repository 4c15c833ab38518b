#include "frame/program.h"

#include "dos/dos_world.h"
#include "frame/error_log.h"
#include "frame/main_loop.h"
#include "frame/startup.h"

void RunProgram(DosWorld& dos, ErrorLog& log, const std::string& commandLine) {
  const bool statisticsOnly = IsStatisticsCommandLine(commandLine);
  // Each round is one run of the program: a restart throws the settings and what
  // the main loop kept away and starts again; the screen, the DOS world with its
  // working place and the files on disk stay, and the failure marker starts at 0.
  for (;;) {
    Settings settings;
    const FailuresLoggedWith logged(log, settings);
    dos.failure.expected = 0;
    StartUp(dos, log, settings);
    if (statisticsOnly) RunStatisticsOnly(dos, settings);
    RunMainLoop(dos, settings);
  }
}
