// Which board a run works on: the board profile (when named), the drive map and
// the "PB=" and "ZEP=" entries, checked before anything is done.
#pragma once

#include <optional>
#include <string>

struct DosWorld;

// Applies the profile boardName (none when empty), reads the drive map and checks
// that host paths in "PB=" and "ZEP=" lie on a mapped drive. The line for standard
// error (without "davazad: ") when something is wrong; the caller ends with status 2.
std::optional<std::string> SetUpBoard(DosWorld& dos, const std::string& boardName);
