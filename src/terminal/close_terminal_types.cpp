#include "terminal/close_terminal_types.h"

#include <algorithm>

std::vector<std::string> CloseTerminalTypes(std::string_view term) {
  std::vector<std::string> types;
  auto add = [&](std::string_view type) {
    if (!type.empty() && type != term && std::find(types.begin(), types.end(), type) == types.end())
      types.emplace_back(type);
  };
  add(term.substr(0, term.find_first_of("-.")));
  if (term.find("256col") != std::string_view::npos) add("xterm-256color");
  add("xterm");
  add("vt100");
  return types;
}

std::string CloseTerminalTypeNotice(std::string_view term, std::string_view used) {
  return "davazad: Terminaltyp " + std::string(term) + " unbekannt, nehme " + std::string(used) +
         " (Paket ncurses-term kennt ihn)";
}
