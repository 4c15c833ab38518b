// A file mapped into memory that another program cuts short raises SIGBUS when the
// lost part is read. The program cannot go on then; the handler ends it the way
// every other end does as far as a signal handler can: the terminal gets its modes
// back, one line goes to standard error, and the run ends with the failure status
// (74), as for any file that could not be read.
#pragma once

#include <termios.h>

#include <string_view>

// Catches SIGBUS; later calls do nothing.
void CatchBusErrors();
// What the terminal needs to be given back: the modes of input from before the
// program and the bytes for output that leave the full screen. They are copied for
// the handler, which may not allocate. Forgotten once the terminal has been given
// back as usual.
void KeepTerminalReset(int input, const termios& modes, int output, std::string_view resetBytes);
void ForgetTerminalReset();
