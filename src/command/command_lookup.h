// Program lookup for the command processor (used by command/command*.cpp).
// Private to command/.
#pragma once

#include <optional>
#include <string>

// The host path of a program named hostName in hostDirectory (ignoring case and
// an .EXE/.COM/.BAT ending).
std::optional<std::string> FindProgramIn(const std::string& hostDirectory, const std::string& hostName);
// The same over the tool folder and then every absolute PATH entry.
std::optional<std::string> FindProgramOnSearchPath(const std::string& hostName);

enum class ProgramKind { kHost, kDos, kNone };
// kDos: an MZ executable, or an .EXE/.COM/.BAT that the host cannot run.
ProgramKind KindOfProgram(const std::string& hostPath);
