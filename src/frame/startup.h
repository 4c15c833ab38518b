// The start-up sequence: the program-wide state from the date, the command line,
// the environment and davazad.cfg. Also the target of a restart.
#pragma once

#include <string>

struct DosWorld;
struct ErrorLog;

// True for the command line that asks for the statistics only: "STATI" after
// leading blanks are removed and letters upper-cased, with nothing after it.
bool IsStatisticsCommandLine(const std::string& commandLine);

// Fills the fresh State (steps up to drawing the main screen).
void StartUp(DosWorld& dos, ErrorLog& log, const std::string& commandLine);

// The statistics-only run; ends the program.
[[noreturn]] void RunStatisticsOnly(DosWorld& dos);
