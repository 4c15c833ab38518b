// Start-up to the first complete screen, headless: the real binary with a key script
// that is used up at the first wait for a key, so it dumps that screen and ends.
// Prints the median of N runs.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 30;
  char folder[] = "/tmp/davazad-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::string keys = std::string(folder) + "/keys";
  std::string dump = std::string(folder) + "/dump";
  std::ofstream(keys) << "";
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    std::remove(dump.c_str());
    const char* args[] = {DAVAZAD_BINARY, "--keys", keys.c_str(), "--dump", dump.c_str(), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, DAVAZAD_BINARY, nullptr, nullptr, const_cast<char**>(args), environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::remove(keys.c_str());
  std::remove(dump.c_str());
  rmdir(folder);
  std::sort(ms.begin(), ms.end());
  std::printf("start-up to first screen (headless): median %.2f ms, min %.2f ms, max %.2f ms over %d runs "
              "(target < 20 ms)\n",
              ms[ms.size() / 2], ms.front(), ms.back(), runs);
}
