#include "support/process_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "features/areas/find_file.h"
#include "frame/error_log.h"
#include "dos/bus_error.h"
#include "terminal/cell_screen.h"
#include "terminal/console.h"
#include "dos/dos_work.h"
#include "dos/failure.h"
#include "dos/run_journal.h"
#include "probo/operation_journal.h"
#include "terminal/terminal_signals.h"
#include "dos/dos_drives.h"

extern char** environ;

namespace {

std::string WorkingDirectory() {
  std::vector<char> buffer(4096);
  return ::getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

std::vector<std::string> Environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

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
  FailureState failure = SaveFailureState();
  DriveMapState drives = SaveDriveMapState();
  WorkFolderState work = SaveWorkFolderState();
  JournalState journal = SaveJournalState();
  std::unique_ptr<Console> console = TakeConsole();
  CellScreen screen = TheScreen();
  FindFileState find = SaveFindFileState();
  ErrorLogState log = SaveErrorLogState();
  std::sig_atomic_t signals[3] = {gEndSignal, gStopRequested, gResized};
};

ProcessStateGuard::ProcessStateGuard() : saved_(std::make_unique<Saved>()) {}

ProcessStateGuard::~ProcessStateGuard() {
  Saved& s = *saved_;
  if (SaveWorkFolderState().folder != s.work.folder) RemoveWorkFolder();
  RestoreWorkFolderState(s.work);
  // A journal a test took up is closed as at the end of a run.
  if (SaveJournalState().folder != s.journal.folder) ClearUpThisRun();
  RestoreJournalState(s.journal);
  ForgetTerminalReset();
  InstallConsole(std::move(s.console));
  RestoreFailureState(s.failure);
  RestoreDriveMapState(s.drives);
  TheScreen() = s.screen;
  RestoreFindFileState(s.find);
  RestoreErrorLogState(s.log);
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
  std::optional<ProcessStateGuard> guard_;
};

}  // namespace

void GuardEveryTest() { testing::UnitTest::GetInstance()->listeners().Append(new GuardListener); }
