// The headless console: keys from a script, the screen dumped to a file, the clock
// on script time, sounds counted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_script.h"

std::unique_ptr<Console> MakeScriptConsole(std::vector<ScriptStep> steps, std::string dumpPath);

// Appends one dump of the screen to path ("" = standard output).
void WriteScreenDump(const std::string& path, int tones, int beeps);
