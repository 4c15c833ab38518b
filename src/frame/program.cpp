#include "frame/program.h"

#include "frame/main_loop.h"
#include "frame/startup.h"
#include "dos/dos_world.h"
#include "state/program_state.h"

void RunProgram(DosWorld& dos, ErrorLog& log, const std::string& commandLine) {
  // Each round is one run of the program: a restart throws the whole state away and
  // starts again; the screen, the DOS world with its working place and the files on
  // disk stay, and the failure marker starts at 0 again. The first round takes the
  // State the program started with, untouched until here.
  for (bool first = true;; first = false) {
    if (!first) State = ProgramState{};
    dos.failure.expected = 0;
    StartUp(dos, log, commandLine);
    if (State.StatisticsOnly) RunStatisticsOnly(dos);
    RunMainLoop(dos);
  }
}
