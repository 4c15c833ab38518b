// The headless console: keys from a script, the screen dumped to a file, the clock
// on script time, sounds counted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "terminal/console.h"
#include "terminal/key_script.h"

// When the script is used up where the program waits for a key, atEnd runs (the
// program may end there, without unwinding); if it returns or is empty, the wait
// throws ProgramExit{exit_status::kScriptUsedUp}.
std::unique_ptr<Console> MakeScriptConsole(std::vector<ScriptStep> steps, std::string dumpPath,
                                           std::function<void()> atEnd = {});

// Appends one dump of the screen to path ("" = standard output).
void WriteScreenDump(const std::string& path, int tones, int beeps);
