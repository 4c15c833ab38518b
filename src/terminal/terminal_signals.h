// The signals the terminal console handles. The handlers only set these flags; the
// console acts on them where it waits for keys or shows its screen.
#pragma once

#include <csignal>

extern volatile std::sig_atomic_t gEndSignal;      // SIGINT, SIGTERM or SIGHUP: the program ends
extern volatile std::sig_atomic_t gStopRequested;  // SIGTSTP (Ctrl+Z): stop until fg
extern volatile std::sig_atomic_t gResized;        // SIGWINCH: the terminal changed size

// Installs the handlers; called before curses starts, so that it installs none of
// its own. False when SIGTSTP is ignored (a shell without job control): it stays so.
bool CatchTerminalSignals();
// Ctrl+Z caught (true), or left to stop the program together with an outside
// program that has the terminal, so that the shell's fg continues both (false).
void CatchStop(bool caught);
