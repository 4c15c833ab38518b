// Runs one or more commands one after another as whole processes and prints the
// wall time from the first start to the last end in milliseconds and the largest
// peak resident size of any of them (and of what they started and waited for) in
// KiB, as "MS KIB". Standard input
// and output of the commands are /dev/null, so printing costs the same for every
// command measured; standard error stays, so that a failure says why.
// Usage: bench_clock [--timeout=MS] [--status=N] CMD ARGS... [--then [--status=N] CMD ARGS...]...
// A command must end with status 0 (or N); otherwise the clock says which one did
// not and ends with status 1. With a timeout, a command still running after MS
// milliseconds (counted from the first start) is killed, the clock prints
// "timeout" and ends with status 124.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Command {
  int status = 0;
  std::vector<char*> argv;
};

double timeoutMs = 0;
// The largest peak resident size of the commands so far, in KiB.
long peakKib = 0;

// Waits for the child and takes its peak resident size (the kernel gives a child
// the largest peak of itself and of the children it waited for).
pid_t Reap(pid_t pid, int& status, int options) {
  rusage usage{};
  const pid_t got = wait4(pid, &status, options, &usage);
  if (got == pid && usage.ru_maxrss > peakKib) peakKib = usage.ru_maxrss;
  return got;
}

std::vector<Command> ParseCommands(int argc, char** argv) {
  std::vector<Command> commands(1);
  int i = 1;
  if (i < argc && std::strncmp(argv[i], "--timeout=", 10) == 0) timeoutMs = std::atof(argv[i++] + 10);
  for (; i < argc; ++i) {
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

enum class Outcome { kExpected, kOther, kTimeout };

// Waits for the child; SIGCHLD is blocked, so the wait wakes at its end at once.
// Past the deadline it is killed.
bool WaitUntil(pid_t pid, double deadline, int& status) {
  sigset_t child;
  sigemptyset(&child);
  sigaddset(&child, SIGCHLD);
  for (;;) {
    if (Reap(pid, status, WNOHANG) == pid) return true;
    const double left = deadline - Now();
    if (left <= 0) {
      kill(pid, SIGKILL);
      Reap(pid, status, 0);
      return false;
    }
    timespec wait{static_cast<time_t>(left / 1e3), static_cast<long>(std::fmod(left, 1e3) * 1e6)};
    sigtimedwait(&child, nullptr, &wait);
  }
}

// Starts the command with /dev/null as its standard input and output and waits
// until it ends or the deadline (0: none) passes. A forked child, not a spawned
// one: a child that shares the clock's memory until it starts its program would be
// charged the clock's resident pages as its own peak.
Outcome Run(const Command& command, double deadline) {
  const pid_t pid = fork();
  if (pid < 0) return Outcome::kOther;
  if (pid == 0) {
    for (int fd = 0; fd <= 1; ++fd) {
      const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (null < 0 || dup2(null, fd) < 0) _exit(127);
      if (null != fd) close(null);
    }
    // The child starts with no signal blocked, whatever the clock blocks.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvp(command.argv[0], command.argv.data());
    _exit(127);
  }
  int status = 0;
  if (deadline > 0) {
    if (!WaitUntil(pid, deadline, status)) return Outcome::kTimeout;
  } else if (Reap(pid, status, 0) != pid) {
    return Outcome::kOther;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == command.status ? Outcome::kExpected : Outcome::kOther;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Command> commands = ParseCommands(argc, argv);
  if (commands.empty()) {
    std::fprintf(stderr, "usage: %s [--status=N] CMD ARGS... [--then [--status=N] CMD ARGS...]...\n", argv[0]);
    return 2;
  }
  sigset_t child;
  sigemptyset(&child);
  sigaddset(&child, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child, nullptr);
  const double start = Now();
  const double deadline = timeoutMs > 0 ? start + timeoutMs : 0;
  for (const Command& command : commands) {
    const Outcome outcome = Run(command, deadline);
    if (outcome == Outcome::kTimeout) {
      std::printf("timeout\n");
      return 124;
    }
    if (outcome != Outcome::kExpected) {
      std::string line;
      for (char* word : command.argv)
        if (word) line += std::string(line.empty() ? "" : " ") + word;
      std::fprintf(stderr, "bench_clock: failed or unexpected status: %s\n", line.c_str());
      return 1;
    }
  }
  std::printf("%.3f %ld\n", Now() - start, peakKib);
  return 0;
}
