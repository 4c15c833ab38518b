// The least a start of the program can cost here: a process that loads the same
// shared libraries (ncursesw, tinfo, the C library) and the same static C++
// runtime, touches the terminal library once and ends.
#include <ncurses.h>

#include <cstdio>
#include <string>

int main() {
  const std::string version = curses_version();
  return version.empty() ? 1 : 0;
}
