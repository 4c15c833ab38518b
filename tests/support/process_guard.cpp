#include "support/process_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dos/bus_error.h"
#include "terminal/cell_screen.h"
#include "terminal/console.h"
#include "terminal/terminal_signals.h"

extern char** environ;

namespace {

// Gives an empty string when getcwd fails; the guard then skips the way back.
std::string WorkingDirectory() {
  std::vector<char> buffer(4096);
  return ::getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

std::vector<std::string> Environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

// Clearing first also removes variables that a test added. Each entry is split at its first '=',
// so "A=b=c" sets A to "b=c".
void RestoreEnvironment(const std::vector<std::string>& entries) {
  ::clearenv();
  for (const std::string& entry : entries) {
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos) continue;
    ::setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1);
  }
}

}  // namespace

struct ProcessStateGuard::Saved {
  std::string workingDirectory = WorkingDirectory();
  std::vector<std::string> environment = Environment();
  std::unique_ptr<Console> console = TakeConsole();
  CellScreen screen = TheScreen();
  std::sig_atomic_t signals[3] = {gEndSignal, gStopRequested, gResized};
};

ProcessStateGuard::ProcessStateGuard() : saved_(std::make_unique<Saved>()) {}

ProcessStateGuard::~ProcessStateGuard() {
  Saved& s = *saved_;
  ForgetTerminalReset();
  InstallConsole(std::move(s.console));
  TheScreen() = s.screen;
  gEndSignal = s.signals[0];
  gStopRequested = s.signals[1];
  gResized = s.signals[2];
  RestoreEnvironment(s.environment);
  if (!s.workingDirectory.empty() && ::chdir(s.workingDirectory.c_str()) != 0)
    ADD_FAILURE() << "cannot return to " << s.workingDirectory;
}

namespace {

class GuardListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { guard_.emplace(); }
  // Runs after the fixture is gone, so what its teardown removed is left behind.
  void OnTestEnd(const testing::TestInfo&) override { guard_.reset(); }
  // Empty between tests: emplace takes the snapshot, reset runs the restoring destructor.
  std::optional<ProcessStateGuard> guard_;
};

}  // namespace

// The listener list takes ownership and deletes the listener.
void GuardEveryTest() { testing::UnitTest::GetInstance()->listeners().Append(new GuardListener); }
