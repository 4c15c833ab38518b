// In-process key scripts whose <dump>s are kept: the screen at a moment inside an
// operation that does not return (exit screen) and the count of tones played.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "support/headless.h"
#include "terminal/cell_screen.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "terminal/script_console.h"

class DumpingScript {
 public:
  explicit DumpingScript(const std::string& script) {
    auto parsed = ParseKeyScript(script);
    InstallConsole(MakeScriptConsole(std::get<std::vector<ScriptStep>>(parsed), dir_ / "dump"));
    TheScreen() = CellScreen{};
  }
  // Writes the screen now, as <dump> does, and returns every dump so far.
  std::vector<ScreenDump> Dumps() {
    TheConsole().Finish(0);
    return ParseDumps(ReadFileBytes(dir_ / "dump"));
  }

 private:
  TempDir dir_;
};
