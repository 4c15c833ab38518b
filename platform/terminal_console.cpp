#include "platform/terminal_console.h"

// Placeholder until the ncurses backend lands.
std::unique_ptr<Console> MakeTerminalConsole(const TerminalOptions&, std::string& error) {
  error = "the terminal backend is not built yet; use --keys";
  return nullptr;
}
