// Every test runs inside a guard that puts back all process-wide state when the
// test ends, so tests hold in any order and in one process. What it covers:
//   the process:  working directory, environment
//   dos, terminal: failure marker, failure handler and call site (FailureState),
//                 drive map with each drive's directory and canonical root
//                 (DriveMapState), work folder and its owner (WorkFolderState; a
//                 folder a test made is removed), the run's journal (JournalState;
//                 one a test took up is closed), the console (TakeConsole), the
//                 cell screen (TheScreen), the terminal reset kept for SIGBUS,
//                 the terminal's signal flags
//   areas:        the FindFile search (FindFileState)
//   frame:        the exit message, the reporting flag and the settings the
//                 failure path logs with (ErrorLogState)
// Kept on purpose: the SIGBUS handler, installed once per process as in the
// program, caches of constant tables built on first use, and the DOS names of
// the last folders read (used only while a folder holds the same names).
// tests/support/check_process_state.py compares this list with the program's
// writable data, so a new file-scope variable cannot be forgotten.
#pragma once

#include <memory>

class ProcessStateGuard {
 public:
  ProcessStateGuard();
  ~ProcessStateGuard();
  ProcessStateGuard(const ProcessStateGuard&) = delete;
  ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// Installs a listener that wraps every test of the binary in a ProcessStateGuard.
void GuardEveryTest();
