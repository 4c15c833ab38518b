// The start-up sequence: the run's settings from the date, the environment and
// davazad.cfg, and the main screen. Also the target of a restart.
#pragma once

#include <string>

#include "features/setup/program_settings.h"

struct DosWorld;
struct ErrorLog;

// True for the command line that asks for the statistics only: "STATI" after
// leading blanks are removed and letters upper-cased, with nothing after it.
bool IsStatisticsCommandLine(const std::string& commandLine);

// Fills the fresh settings (steps up to drawing the main screen); the failures of
// dos go to log from here on.
void StartUp(DosWorld& dos, ErrorLog& log, Settings& settings);

// The statistics-only run; ends the program.
[[noreturn]] void RunStatisticsOnly(DosWorld& dos, Settings& settings);
