#include "faults/syscall_points.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>

namespace faults {

const char* const kChangingCalls =
    "write,writev,pwrite64,pwritev,openat,open,creat,rename,renameat,renameat2,link,linkat,unlink,unlinkat,"
    "fsync,fdatasync,ftruncate,truncate,fchmod,fchmodat,fchown,fchownat,utimensat,copy_file_range,ioctl,"
    "mkdir,mkdirat";

std::vector<std::string> TraceCommand(const std::string& calls, const std::string& log) {
  // With -y a descriptor is logged with its path, as in write(5</path>, which NamesFolder needs
  // for calls that take no path.
  return {"strace", "-qq", "-y", "-e", "signal=none", "-e", "trace=" + calls, "-o", log};
}

std::vector<std::string> InjectCommand(const CallPoint& point, const std::string& what) {
  return {"strace", "-qq",
          "-o",     "/dev/null",
          "-e",     "trace=" + point.syscall,
          "-e",     "inject=" + point.syscall + ":" + what + ":when=" + std::to_string(point.ordinal)};
}

std::vector<std::string> PauseCommand(const CallPoint& point) { return InjectCommand(point, "signal=STOP"); }

namespace {

// The state letter of a process ('T' stopped, 't' stopped by its tracer), '\0'
// when it is gone.
char StateOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const std::size_t paren = stat.rfind(')');
  return paren == std::string::npos || paren + 2 >= stat.size() ? '\0' : stat[paren + 2];
}

// The one child of the tracer (the program), 0 while there is none.
int TraceeOf(int tracer) {
  std::ifstream in("/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children");
  int child = 0;
  in >> child;
  return child;
}

}  // namespace

bool ActAtPause(int pid, const std::function<void()>& atPause) {
  // The program stops for a moment at every call its tracer looks at; the stop
  // of the point is the one that lasts.
  constexpr int kStableMs = 60;
  bool acted = false;
  int stoppedFor = 0;
  for (int waited = 0; waited < 120000; ++waited) {
    const char tracer = StateOf(pid);
    if (tracer == 'Z' || tracer == '\0') break;
    const int tracee = TraceeOf(pid);
    const char state = tracee ? StateOf(tracee) : '\0';
    stoppedFor = state == 't' || state == 'T' ? stoppedFor + 1 : 0;
    if (stoppedFor >= kStableMs) {
      if (!acted) atPause();
      acted = true;
      ::kill(tracee, SIGCONT);
      stoppedFor = 0;
    }
    ::usleep(1000);
  }
  return acted;
}

namespace {

// Whether the call names a path below one of the folders; the working folder
// strace shows beside AT_FDCWD does not count.
bool NamesFolder(std::string line, const std::vector<std::string>& folders) {
  for (std::size_t at; (at = line.find("AT_FDCWD<")) != std::string::npos;) line.erase(at, line.find('>', at) + 1 - at);
  for (const std::string& folder : folders)
    if (line.find(folder + "/") != std::string::npos || line.find(folder + ">") != std::string::npos) return true;
  return false;
}

}  // namespace

bool ChangesAFile(const std::string& syscall, const std::string& line) {
  if (syscall == "openat" || syscall == "open") {
    for (const char* flag : {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND"})
      if (line.find(flag) != std::string::npos) return true;
    return false;
  }
  if (syscall == "ioctl") return line.find("FICLONE") != std::string::npos;
  // Everything else passes, even close, so the caller's choice of syscalls decides.
  return true;
}

namespace {

// Every call of the log with its ordinal among the calls of its syscall.
std::vector<CallPoint> AllCalls(const std::string& logText) {
  std::vector<CallPoint> calls;
  std::map<std::string, int> seen;
  std::istringstream in(logText);
  for (std::string line; std::getline(in, line);) {
    const std::size_t paren = line.find('(');
    // Lines starting with + or - are strace's notes on exits and signals, not calls.
    if (line.empty() || line[0] == '+' || line[0] == '-' || paren == std::string::npos) continue;
    const std::string syscall = line.substr(0, paren);
    // Numbered before any filtering, because when= counts calls on other paths too: a board write
    // after one to stdout is write 2.
    calls.push_back({syscall, ++seen[syscall], line});
  }
  return calls;
}

}  // namespace

std::vector<CallPoint> ChangingCalls(const std::string& logText, const std::vector<std::string>& folders) {
  std::vector<CallPoint> points;
  for (const CallPoint& call : AllCalls(logText))
    if (ChangesAFile(call.syscall, call.line) && NamesFolder(call.line, folders)) points.push_back(call);
  return points;
}

std::vector<CallPoint> CallsOf(const std::string& logText, const std::vector<std::string>& syscalls,
                               const std::vector<std::string>& folders) {
  std::vector<CallPoint> points;
  for (const CallPoint& call : AllCalls(logText))
    if (std::find(syscalls.begin(), syscalls.end(), call.syscall) != syscalls.end() && NamesFolder(call.line, folders))
      points.push_back(call);
  return points;
}

std::uint64_t FaultSeed() {
  static const std::uint64_t seed = [] {
    if (const char* text = std::getenv("DAVAZAD_FAULT_SEED"); text && *text)
      return static_cast<std::uint64_t>(std::strtoull(text, nullptr, 0));
    return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
  }();
  return seed;
}

std::size_t PointBudget(std::size_t fallback) {
  const char* text = std::getenv("DAVAZAD_FAULT_POINTS");
  if (!text || !*text) return fallback;
  // The largest size_t, so Sample returns every point.
  if (std::string(text) == "all") return static_cast<std::size_t>(-1);
  return std::strtoull(text, nullptr, 10);
}

std::vector<CallPoint> Sample(const std::vector<CallPoint>& all, std::size_t count, std::uint64_t seed) {
  if (count >= all.size()) return all;
  std::vector<std::size_t> order(all.size());
  std::iota(order.begin(), order.end(), 0);
  std::mt19937_64 random(seed);
  // Indexes are shuffled, cut to count and sorted back into run order. A seed repeats its choice
  // only for a log with equally many points.
  std::shuffle(order.begin(), order.end(), random);
  order.resize(count);
  std::sort(order.begin(), order.end());
  std::vector<CallPoint> chosen;
  for (std::size_t k : order) chosen.push_back(all[k]);
  return chosen;
}

}  // namespace faults
