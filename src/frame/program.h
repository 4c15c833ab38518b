// The program entry after the platform is set up: the start-up sequence and the
// main loop. Ends by throwing ProgramExit.
#pragma once

#include <string>

[[noreturn]] void RunProgram(const std::string& commandLine);
