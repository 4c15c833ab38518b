#include "frame/program.h"

#include "frame/error_log.h"
#include "frame/main_loop.h"
#include "frame/startup.h"
#include "dos/failure.h"

void RunProgram(const std::string& commandLine) {
  const bool statisticsOnly = IsStatisticsCommandLine(commandLine);
  // Each round is one run of the program: a restart throws the settings and what
  // the main loop kept away and starts again; the screen, the working place and the
  // files on disk stay.
  for (;;) {
    Settings settings;
    const FailuresLoggedWith logged(settings);
    ExpectedFailure = 0;
    StartUp(settings);
    if (statisticsOnly) RunStatisticsOnly(settings);
    RunMainLoop(settings);
  }
}
