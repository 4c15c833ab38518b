// The end of the program from anywhere (exit screen, failure path, used-up key
// script): thrown, and main() catches it, lets the console finish and exits with
// the status.
#pragma once

struct ProgramExit {
  int status = 0;
};
