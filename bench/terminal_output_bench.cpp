// Bytes sent to the terminal: the program in a pseudo-terminal, counting what it
// writes for the first screen, for each key that moves the menu bar's highlight
// (one line changes), and for the full repaint of the main screen after a resize.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads until the program has been quiet for quietMs.
std::size_t Drain(int fd, int quietMs) {
  std::size_t total = 0;
  char buffer[8192];
  for (;;) {
    struct pollfd p {fd, POLLIN, 0};
    if (poll(&p, 1, quietMs) <= 0) return total;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return total;
    total += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main() {
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  int fd = -1;
  pid_t pid = forkpty(&fd, nullptr, nullptr, &size);
  if (pid < 0) return 1;
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // An empty program directory: the start-up notice comes first.
    char folder[] = "/tmp/davazad-bench-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) _exit(127);
    setenv("ZEP", folder, 1);
    setenv("PB", folder, 1);
    unsetenv("DAVAZAD_DRIVES");
    execl(DAVAZAD_BINARY, DAVAZAD_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::size_t first = Drain(fd, 300);
  if (write(fd, "\r", 1) < 0) return 1;  // the start-up notice
  Drain(fd, 300);
  const std::vector<std::string> keys = {"\x1b[C", "\x1b[C", "\x1b[C", "\x1b[D", "\x1b[H", "\x1b[F"};
  std::vector<std::size_t> perKey;
  for (int round = 0; round < 3; ++round)
    for (const std::string& key : keys) {
      if (write(fd, key.data(), key.size()) < 0) return 1;
      perKey.push_back(Drain(fd, 80));
    }
  size.ws_col = 100;
  ioctl(fd, TIOCSWINSZ, &size);
  kill(pid, SIGWINCH);
  std::size_t repaint = Drain(fd, 300);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);

  std::sort(perKey.begin(), perKey.end());
  std::printf("bytes for the first screen: %zu\n", first);
  std::printf("bytes per key that writes one line (%zu keys): median %zu, max %zu (target < 1024)\n",
              perKey.size(), perKey[perKey.size() / 2], perKey.back());
  std::printf("bytes for the full repaint after a resize: %zu (about 20 KiB expected)\n", repaint);
}
