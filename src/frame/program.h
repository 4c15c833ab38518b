// The program entry after the platform is set up: the start-up sequence and the
// main loop. Ends by throwing ProgramExit.
#pragma once

#include <string>

struct DosWorld;
struct ErrorLog;

[[noreturn]] void RunProgram(DosWorld& dos, ErrorLog& log, const std::string& commandLine);
