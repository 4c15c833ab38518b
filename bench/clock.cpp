// Runs one or more commands one after another as whole processes and prints the
// wall time from the first start to the last end in milliseconds. Standard input
// and output of the commands are /dev/null, so printing costs the same for every
// command measured; standard error stays, so that a failure says why.
// Usage: bench_clock [--status=N] CMD ARGS... [--then [--status=N] CMD ARGS...]...
// A command must end with status 0 (or N); otherwise the clock says which one did
// not and ends with status 1.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  int status = 0;
  std::vector<char*> argv;
};

std::vector<Command> ParseCommands(int argc, char** argv) {
  std::vector<Command> commands(1);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--then") == 0) {
      commands.emplace_back();
    } else if (commands.back().argv.empty() && std::strncmp(argv[i], "--status=", 9) == 0) {
      commands.back().status = std::atoi(argv[i] + 9);
    } else {
      commands.back().argv.push_back(argv[i]);
    }
  }
  for (Command& command : commands) {
    if (command.argv.empty()) return {};
    command.argv.push_back(nullptr);
  }
  return commands;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Starts the command with /dev/null as its standard input and output; true when it ended
// with the status it is expected to end with.
bool Run(const Command& command) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  for (int fd = 0; fd <= 1; ++fd) posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, command.argv[0], &files, nullptr, command.argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (error != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == command.status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Command> commands = ParseCommands(argc, argv);
  if (commands.empty()) {
    std::fprintf(stderr, "usage: %s [--status=N] CMD ARGS... [--then [--status=N] CMD ARGS...]...\n", argv[0]);
    return 2;
  }
  const double start = Now();
  for (const Command& command : commands) {
    if (!Run(command)) {
      std::string line;
      for (char* word : command.argv)
        if (word) line += std::string(line.empty() ? "" : " ") + word;
      std::fprintf(stderr, "bench_clock: failed or unexpected status: %s\n", line.c_str());
      return 1;
    }
  }
  std::printf("%.3f\n", Now() - start);
  return 0;
}
