// The system calls of one run, read from an strace log, as points where a later
// run of the same operation can be cut: "the N-th call of SYSCALL".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace faults {

struct CallPoint {
  std::string syscall;  // as strace names it
  int ordinal = 0;      // 1 = the first call of that syscall in the run
  std::string line;     // the log line, for messages
  bool operator==(const CallPoint&) const = default;
};

// The calls that change files, for `strace -e trace=...`.
extern const char* const kChangingCalls;

// strace, quiet, only the program's own process, printing descriptors' paths,
// tracing calls into log.
std::vector<std::string> TraceCommand(const std::string& calls, const std::string& log);
// strace that cuts the run at a point: a signal, or an error (EIO, ...).
std::vector<std::string> InjectCommand(const CallPoint& point, const std::string& what);

// strace that stops the run (SIGSTOP) right after the call of a point; the run
// goes on once it is sent SIGCONT.
std::vector<std::string> PauseCommand(const CallPoint& point);
// Watches a run under PauseCommand, started as the process pid: once the run is
// stopped at its point, atPause() runs and the run is continued. True when the
// point was reached before the run ended.
bool ActAtPause(int pid, const std::function<void()>& atPause);

// The calls in an strace log (made by TraceCommand) that change a file below
// one of the folders; openat only when it opens for writing, ioctl only FICLONE.
std::vector<CallPoint> ChangingCalls(const std::string& logText, const std::vector<std::string>& folders);
// Whether the logged call changes a file (openat: opens for writing; ioctl: FICLONE).
bool ChangesAFile(const std::string& syscall, const std::string& line);
// All calls of the log named in syscalls that name a path below one of the folders.
std::vector<CallPoint> CallsOf(const std::string& logText, const std::vector<std::string>& syscalls,
                               const std::vector<std::string>& folders);

// The seed of this run: DAVAZAD_FAULT_SEED, or a fresh one.
std::uint64_t FaultSeed();
// How many points to try: DAVAZAD_FAULT_POINTS ("all" or a number), else fallback.
std::size_t PointBudget(std::size_t fallback);
// Up to count points of all, chosen by seed (all of them when count covers
// them), in their order in the run.
std::vector<CallPoint> Sample(const std::vector<CallPoint>& all, std::size_t count, std::uint64_t seed);

}  // namespace faults
