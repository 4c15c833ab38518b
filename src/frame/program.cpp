#include "frame/program.h"

#include "frame/main_loop.h"
#include "frame/startup.h"
#include "dos/failure.h"
#include "state/program_state.h"

void RunProgram(const std::string& commandLine) {
  // Each round is one run of the program: a restart throws the whole state away and
  // starts again; the screen, the working place and the files on disk stay. The
  // first round takes the State the program started with, untouched until here.
  for (bool first = true;; first = false) {
    if (!first) State = ProgramState{};
    ExpectedFailure = 0;
    StartUp(commandLine);
    if (State.StatisticsOnly) RunStatisticsOnly();
    RunMainLoop();
  }
}
