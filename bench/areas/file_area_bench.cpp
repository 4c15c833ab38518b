// Benchmark of the file list view and CopyFile against cp, side by side in one run.
// Prints numbers; it is not a test. Build and run with bench/areas/run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "areas/copy_file.h"
#include "areas/file_list_view.h"
#include "platform/console.h"
#include "platform/dos_fs.h"
#include "probo/file_list.h"
#include "state/program_state.h"
#include "support/in_process.h"

namespace fs = std::filesystem;

namespace {

// Times three pairs: opening the list view against cp, a key in a long list against a key in a
// short one, and CopyFile against cp on a large file. Each measured body runs in its own forked
// child, so one run's state and peak memory do not reach the next. The work directory is mapped as
// drive D before the first fork, since the children inherit that map. The printed targets are for
// the reader; the exit status does not depend on them.
struct Measure {
  double seconds;
  long peakKiB;
};

// Runs body in a child process: wall time and the child's peak resident memory.
Measure InChild(const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    try {
      body();
    } catch (const ProgramExit&) {
    }
    // _exit skips the exit handlers and the flushing of stdio, so output the parent has buffered
    // is not printed a second time.
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the usage of this child alone, while getrusage for children would give the largest
  // peak of all so far.
  wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {seconds, usage.ru_maxrss};
}

void WriteList(const std::string& path, int lines) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < lines; ++i) {
    if (i % 3 == 0)
      out << "FILE" << i << ".ZIP Beschreibung der Datei Nummer " << i << " mit etwas Text\r\n";
    else
      out << "+ weitere Zeile " << i << " der Beschreibung, etwas laenger als die erste\r\n";
  }
}

Measure Cp(const std::string& from, const std::string& to) {
  return InChild([&] {
    execlp("cp", "cp", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  });
}

Measure View(const std::string& keys) {
  return InChild([&] {
    UseScriptKeys(keys);
    ShowFileList("D:\\file.bbs", "D:\\");
  });
}

double Median(std::vector<double> values) {
  // The list must not be empty; nine values give index 4, the fifth smallest.
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string Repeat(const std::string& key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("davazad-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  InitDriveMap(("D=" + dir.string()).c_str());

  // Opening the view of 100,000 lines against cp of the same list.
  WriteList((dir / "file.bbs").string(), 100000);
  Cp((dir / "file.bbs").string(), (dir / "warm.bbs").string());
  // Medians of alternating runs, so that the noise of one run does not decide.
  std::vector<double> cpTimes, openTimes;
  Measure open{};
  for (int run = 0; run < 9; ++run) {
    cpTimes.push_back(Cp((dir / "file.bbs").string(), (dir / "copy.bbs").string()).seconds);
    open = View("<Esc>");
    openTimes.push_back(open.seconds);
  }
  const Measure cp{Median(cpTimes), 0};
  // Only the time becomes the median; the peak memory stays that of the last run.
  open.seconds = Median(openTimes);
  std::printf("list of 100000 lines (%ju bytes)\n", static_cast<std::uintmax_t>(fs::file_size(dir / "file.bbs")));
  std::printf("  cp                 %8.3f s\n", cp.seconds);
  std::printf("  open the view      %8.3f s   ratio %.2f (target <= 3)\n", open.seconds, open.seconds / cp.seconds);
  std::printf("  peak memory        %8ld KiB (target < 16384)\n", open.peakKiB);

  // Cost per key for 1,000 and 100,000 lines: the keys' run minus the opening alone.
  const int keys = 20000;
  // Five named keys and a blank make six: 3333 rounds are 19998 keys, and Esc then ends the view.
  const std::string script = Repeat("<Down><PgDn><Up><End><Home> ", keys / 6) + "<Esc>";
  const Measure big = View(script);
  // Overwrites the long list, so the long script had to run before this; the short list needs its
  // own opening time to subtract.
  WriteList((dir / "file.bbs").string(), 1000);
  const Measure smallOpen = View("<Esc>");
  const Measure small = View(script);
  // With 0.45 s for the script and 0.05 s for the opening, 0.4 s over 20000 keys is 20 us per key.
  const double perKeyBig = (big.seconds - open.seconds) / keys * 1e6;
  const double perKeySmall = (small.seconds - smallOpen.seconds) / keys * 1e6;
  std::printf("per key (%d keys)\n", keys);
  std::printf("  1000 lines         %8.2f us\n", perKeySmall);
  std::printf("  100000 lines       %8.2f us   ratio %.2f (target < 1.5)\n", perKeyBig, perKeyBig / perKeySmall);
  std::printf("  peak memory        %8ld KiB\n", big.peakKiB);

  // CopyFile of 1 GiB against cp.
  {
    // The block closes the stream, so the last buffered bytes are in the file before it is copied.
    std::ofstream out(dir / "big.bin", std::ios::binary);
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
    for (int i = 0; i < 1024; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  Cp((dir / "big.bin").string(), (dir / "warm.bin").string());
  fs::remove(dir / "warm.bin");
  std::vector<double> cpBigTimes, copyTimes;
  Measure copy{};
  for (int run = 0; run < 5; ++run) {
    cpBigTimes.push_back(Cp((dir / "big.bin").string(), (dir / "cp.bin").string()).seconds);
    // Removed at once, so each timed copy writes a new file and only one copy lies beside the
    // source.
    fs::remove(dir / "cp.bin");
    copy = InChild([&] { CopyFile("D:\\big.bin", "D:\\copy.bin"); });
    copyTimes.push_back(copy.seconds);
    fs::remove(dir / "copy.bin");
  }
  const Measure cpBig{Median(cpBigTimes), 0};
  copy.seconds = Median(copyTimes);
  std::printf("file of 1 GiB\n");
  std::printf("  cp                 %8.3f s\n", cpBig.seconds);
  std::printf("  CopyFile           %8.3f s   ratio %.2f (target <= 1.2)\n", copy.seconds, copy.seconds / cpBig.seconds);
  std::printf("  peak memory        %8ld KiB\n", copy.peakKiB);
  fs::remove_all(dir);
  RemoveWorkFolder();
  return 0;
}
