#include "dos/bus_error.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

struct TerminalReset {
  int input = -1;
  int output = -1;
  termios modes{};
  char bytes[256]{};
  std::size_t length = 0;
};

TerminalReset gReset;
volatile sig_atomic_t gHaveReset = 0;
bool gCaught = false;

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

extern "C" void OnBusError(int) {
  if (gHaveReset) {
    WriteAll(gReset.output, gReset.bytes, gReset.length);
    ::tcsetattr(gReset.input, TCSANOW, &gReset.modes);
  }
  static const char kLine[] =
      "davazad: a file was cut short by another program while it was read (SIGBUS);"
      " the program ended before it replaced anything\n";
  WriteAll(STDERR_FILENO, kLine, sizeof kLine - 1);
  ::_exit(128 + SIGBUS);
}

}  // namespace

void CatchBusErrors() {
  if (gCaught) return;
  gCaught = true;
  struct sigaction action {};
  action.sa_handler = OnBusError;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, nullptr);
}

void KeepTerminalReset(int input, const termios& modes, int output, std::string_view resetBytes) {
  gHaveReset = 0;
  gReset.input = input;
  gReset.output = output;
  gReset.modes = modes;
  gReset.length = std::min(resetBytes.size(), sizeof gReset.bytes);
  std::memcpy(gReset.bytes, resetBytes.data(), gReset.length);
  gHaveReset = 1;
}

void ForgetTerminalReset() { gHaveReset = 0; }
