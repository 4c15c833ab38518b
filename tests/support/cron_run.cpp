#include "support/cron_run.h"

#include <cstdlib>

#include "support/headless.h"
#include "tools/fixture/run_tool.h"

CronRun RunAsCron(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                  const std::string& workingDirectory, const std::vector<std::string>& wrapper,
                  const std::function<void(int pid)>& whileRunning) {
  TempDir streams;
  std::vector<std::string> argv = {"env", "-i", "PATH=/usr/bin:/bin"};
  for (const auto& [name, value] : environment) argv.push_back(name + "=" + value);
  // The sanitizer build's own settings are no part of what cron gives.
  if (const char* sanitizer = std::getenv("ASAN_OPTIONS")) argv.push_back(std::string("ASAN_OPTIONS=") + sanitizer);
  argv.insert(argv.end(), {"/bin/sh", "-c", "o=$1; e=$2; shift 2; exec \"$@\" >\"$o\" 2>\"$e\"", "sh", streams / "out",
                           streams / "err"});
  argv.insert(argv.end(), wrapper.begin(), wrapper.end());
  argv.push_back(DAVAZAD_BINARY);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  fixture::ToolOptions options;
  options.workingDirectory = workingDirectory;
  options.whileRunning = whileRunning;
  const fixture::ToolRun run = fixture::RunTool(argv, options);
  return {run.status, ReadFileBytes(streams / "out"), ReadFileBytes(streams / "err")};
}
