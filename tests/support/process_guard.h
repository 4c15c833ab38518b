// Every test runs inside a guard that puts back all process-wide state when the
// test ends, so tests hold in any order and in one process. What it covers:
//   the process:  working directory, environment
//   terminal:     the console (TakeConsole), the cell screen (TheScreen), the
//                 terminal reset kept for SIGBUS, the terminal's signal flags
// Each test builds its own DOS world (drive map, work folder, journal, failure marker and
// handler), as the program builds one in main, so none of that is guarded.
// Kept on purpose: the SIGBUS handler, installed once per process as in the
// program, and tables of constants built on first use.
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
