// Runs the real davazad binary the way cron runs a command: an environment of
// PATH=/usr/bin:/bin and the given entries only, no terminal (standard input
// /dev/null, standard output and error into files).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct CronRun {
  int status = -1;
  std::string standardOutput;
  std::string standardError;
};

// wrapper: a command the binary runs under (strace ...), empty for none;
// whileRunning: called with the process (the wrapper's) started, before the wait.
CronRun RunAsCron(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                  const std::string& workingDirectory, const std::vector<std::string>& wrapper = {},
                  const std::function<void(int pid)>& whileRunning = {});
