// The names in a host folder as the host spells them, for code that works with
// host paths directly (the program lookup of the command processor).
#pragma once

#include <string>
#include <vector>

// The names of the entries of a host folder (not "." or ".."), in host-name
// order; empty when it cannot be read.
std::vector<std::string> SortedHostNames(const std::string& hostFolder);
// A host folder and a name in it joined with one "/".
std::string JoinHostPath(const std::string& folder, const std::string& name);
