#include "dos/bus_error.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "dos/exit_status.h"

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
  // Without umlauts: the handler cannot convert a line to the locale's character set.
  static const char kLine[] =
      "davazad: eine Datei wurde beim Lesen von anderer Seite abgeschnitten (SIGBUS);"
      " abgebrochen, bevor etwas ersetzt wurde\n";
  WriteAll(STDERR_FILENO, kLine, sizeof kLine - 1);
  // A file that could not be read to its end: the failure status, as for any read.
  ::_exit(exit_status::kFailure);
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
