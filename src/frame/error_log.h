// The failure path for every failure no caller anticipated: an entry in
// ProgramDir + "davazad.err", the error window, and the end of the program.
#pragma once

#include <string>

#include "dos/failure.h"

struct DosWorld;

// The three lines of one log entry (CP437, each ended by CR LF).
std::string ErrorLogEntry(int number, int location, const std::string& todayText, const std::string& timeText);

// The error log of a run, owned by the program: the line for standard error that
// the failure path leaves (printed by main once the terminal is restored) and
// whether a failure is being reported right now.
struct ErrorLog {
  std::string exitMessage;  // the failure and where it was logged, or that the log could not be written
  bool reporting = false;   // a failure while drawing the window ends the program at once
};

// The log entry, the window " Einen Fehler hat's gegeben... ", then ProgramExit.
// When the log itself cannot be written the program ends at once, without the window.
[[noreturn]] void ReportFailure(ErrorLog& log, DosWorld& dos, int number, int location = 0);

// The failure handler of the program's DOS world: ReportFailure into log.
FailureHandler FailureReporter(ErrorLog& log, DosWorld& dos);
