// The failure path for every failure no caller anticipated: an entry in
// ProgramDir + "davazad.err", the error window, and the end of the program.
#pragma once

#include <string>

#include "dos/failure.h"
#include "features/setup/program_settings.h"

// The three lines of one log entry (CP437, each ended by CR LF).
std::string ErrorLogEntry(int number, int location, const std::string& todayText, const std::string& timeText);

// The error log of a run, owned by the program: the line for standard error that
// the failure path leaves (printed by main once the terminal is restored: the
// failure and where it was logged, or that the log could not be written), whether
// a failure is being reported right now, and the settings it is logged with.
struct ErrorLog {
  std::string exitMessage;
  bool reporting = false;              // a failure while drawing the window ends the program at once
  const Settings* settings = nullptr;  // the program directory (where the log lies) and today's date
};

// The log entry, the window " Einen Fehler hat's gegeben... ", then the program ends with
// exit_status::kFailure.
// When the log itself cannot be written the program ends at once, without the window.
[[noreturn]] void ReportFailure(ErrorLog& log, DosWorld& dos, int number, int location = 0);

// The failure handler of the program's DOS world: ReportFailure into log.
FailureHandler FailureReporter(ErrorLog& log, DosWorld& dos);

// The run's settings the failure path takes the program directory (where the log
// lies) and the date of an entry from, for as long as this lives: a failure while
// they are read finds what was read so far.
class FailuresLoggedWith {
 public:
  FailuresLoggedWith(ErrorLog& log, const Settings& settings);
  ~FailuresLoggedWith();
  FailuresLoggedWith(const FailuresLoggedWith&) = delete;
  FailuresLoggedWith& operator=(const FailuresLoggedWith&) = delete;

 private:
  ErrorLog& log_;
  const Settings* saved_;
};
