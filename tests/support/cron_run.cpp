#include "support/cron_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/headless.h"

CronRun RunAsCron(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                  const std::string& workingDirectory, const std::vector<std::string>& wrapper) {
  TempDir work;
  const std::string outPath = work / "stdout.txt", errPath = work / "stderr.txt";
  std::vector<std::string> args = wrapper;
  args.push_back(DAVAZAD_BINARY);
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> entries = {"PATH=/usr/bin:/bin"};
  // The sanitizer build's own settings pass: its leak check would change the status.
  if (const char* asan = std::getenv("ASAN_OPTIONS")) entries.push_back(std::string("ASAN_OPTIONS=") + asan);
  for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);

  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // cron's processes have no controlling terminal either.
    setsid();
    if (chdir(workingDirectory.empty() ? work.Path().c_str() : workingDirectory.c_str()) != 0) _exit(127);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The wrapper (strace) is found on cron's PATH, the binary by its full path.
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  CronRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.standardOutput = ReadFileBytes(outPath);
  run.standardError = ReadFileBytes(errPath);
  return run;
}
