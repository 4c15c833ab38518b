// Reads a directory in the drive browser and draws it, repeatedly, and prints the
// mean time per run in milliseconds. Usage: browser_bench HOST_DIRECTORY RUNS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "import/browser.h"
#include "platform/console.h"
#include "platform/dos_fs.h"
#include "platform/key_script.h"
#include "platform/script_console.h"
#include "screen/status_line.h"
#include "state/program_state.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s HOST_DIRECTORY RUNS\n", argv[0]);
    return 2;
  }
  const std::string map = std::string("F=") + argv[1];
  if (InitDriveMap(map.c_str())) return 2;
  InitStatusTexts(State.StatusTexts);
  const int runs = std::atoi(argv[2]);
  double total = 0;
  for (int i = 0; i < runs; ++i) {
    InstallConsole(MakeScriptConsole(std::get<std::vector<ScriptStep>>(ParseKeyScript("<Esc>")), "/dev/null"));
    std::string path = "F:\\", chosen;
    auto start = std::chrono::steady_clock::now();
    BrowseFiles(path, chosen);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  std::printf("%.2f\n", total / runs);
  return 0;
}
