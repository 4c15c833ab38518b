// The failure path for every failure no caller anticipated: an entry in
// ProgramDir + "davazad.err", the error window, and the end of the program.
#pragma once

#include <string>

#include "features/setup/program_settings.h"

// The three lines of one log entry (CP437, each ended by CR LF).
std::string ErrorLogEntry(int number, int location, const std::string& todayText, const std::string& timeText);

// The log entry, the window " Einen Fehler hat's gegeben... ", then the program ends with
// exit_status::kFailure.
// When the log itself cannot be written the program ends at once, without the window.
[[noreturn]] void ReportFailure(int number, int location = 0);

// The line for standard error that the failure path left, or "" (printed by main
// once the terminal is restored): the failure and where it was logged, or that the
// log could not be written.
const std::string& FailureExitMessage();

// The run's settings the failure path takes the program directory (where the log
// lies) and the date of an entry from, for as long as this lives: a failure while
// they are read finds what was read so far.
class FailuresLoggedWith {
 public:
  explicit FailuresLoggedWith(const Settings& settings);
  ~FailuresLoggedWith();
  FailuresLoggedWith(const FailuresLoggedWith&) = delete;
  FailuresLoggedWith& operator=(const FailuresLoggedWith&) = delete;

 private:
  const Settings* saved_;
};

// The exit message, whether a failure is being reported and the settings it is
// logged with, as a value for a test to save and put back around itself.
struct ErrorLogState {
  std::string exitMessage;
  bool reporting = false;
  const Settings* settings = nullptr;
};
ErrorLogState SaveErrorLogState();
void RestoreErrorLogState(const ErrorLogState& state);
