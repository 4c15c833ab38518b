#include "terminal/terminal_signals.h"

#include <signal.h>

volatile std::sig_atomic_t gEndSignal = 0;
volatile std::sig_atomic_t gStopRequested = 0;
volatile std::sig_atomic_t gResized = 0;

namespace {

extern "C" void OnEndSignal(int signal) { gEndSignal = signal; }
extern "C" void OnStop(int) { gStopRequested = 1; }
extern "C" void OnResize(int) { gResized = 1; }

void Catch(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a signal ends the wait for input at once
  sigaction(signal, &action, nullptr);
}

bool Ignored(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

}  // namespace

bool CatchTerminalSignals() {
  Catch(SIGINT, OnEndSignal);
  Catch(SIGTERM, OnEndSignal);
  Catch(SIGHUP, OnEndSignal);
  Catch(SIGWINCH, OnResize);
  if (Ignored(SIGTSTP)) return false;
  Catch(SIGTSTP, OnStop);
  return true;
}

void CatchStop(bool caught) { Catch(SIGTSTP, caught ? OnStop : SIG_DFL); }
