#include "support/in_process.h"

#include <variant>

#include "dos/cp437.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "terminal/script_console.h"

void UseScriptKeys(const std::string& script) {
  auto parsed = ParseKeyScript(script);
  // A script that does not parse makes std::get throw, which fails the test.
  InstallConsole(MakeScriptConsole(std::get<std::vector<ScriptStep>>(parsed), "/dev/null"));
  TheScreen() = CellScreen{};
}

std::string ScreenText(int row, int column, int length) {
  std::string out;
  for (int c = column; c < column + length; ++c) cp437::AppendUtf8(out, cp437::kToUnicode[TheScreen().CharAt(row, c)]);
  return out;
}

std::string ScreenRow(int row) { return ScreenText(row, 1, 80); }

int AttributeAt(int row, int column) { return TheScreen().AttributeAt(row, column); }
