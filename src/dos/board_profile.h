// Board profiles: a file of KEY=value lines that names a board's Probo and
// program directories, its drives and its DOS runner, so that an operator with
// several boards picks one by name (davazad --board NAME).
#pragma once

#include <optional>
#include <string>
#include <vector>

// The files looked for, in order: $XDG_CONFIG_HOME/davazad/NAME.conf (default
// ~/.config), then /etc/davazad/NAME.conf.
std::vector<std::string> BoardProfileCandidates(const std::string& name);

// Reads the first profile found and puts its values into the process environment
// (PB, ZEP, DAVAZAD_DRIVES, DAVAZAD_DOSRUN), where they win over values already
// there. The line that says what is wrong (UTF-8) when the name is not a plain
// name, no profile exists, the file cannot be read or a line is not understood.
std::optional<std::string> ApplyBoardProfile(const std::string& name);
