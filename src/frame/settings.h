// Where the run's settings come from: the environment entries "ZEP=" and "PB=",
// today's date, and the five lines of davazad.cfg (and the setup form).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/setup/program_settings.h"

struct DosWorld;

// Sets programDir ("ZEP=") and proboDir ("PB=") from the entries (NAME=value, in
// order; an empty entry ends them).
void ReadEnvironment(DosWorld& dos, const std::vector<std::string>& entries, std::string& programDir,
                     std::string& proboDir);
// The same over the process environment.
void ReadEnvironmentInto(DosWorld& dos, std::string& programDir, std::string& proboDir);
// A "PB=" or "ZEP=" entry whose value is a host path (starting with "/") that no
// mapped drive holds: the line that says so (UTF-8). Empty when both are usable.
std::optional<std::string> EnvironmentPathProblem(DosWorld& dos, const std::vector<std::string>& entries);
// The same over the process environment.
std::optional<std::string> EnvironmentPathProblem(DosWorld& dos);

// Reads the first seven lines of settings.programDir + "davazad.cfg" and derives
// the settings. False (and nothing changed) when the file is not there.
bool LoadSettings(DosWorld& dos, Settings& settings);

// Fills settings for a run, in the order the program finds them out: today's
// date, the two folders of the environment, davazad.cfg. False when the file is
// not there (its settings stay empty).
bool ReadSettings(DosWorld& dos, Settings& settings);

// After the setup form: the settings again from its values (values[1] to values[5]);
// a copy path given there replaces the main loop's workCopyPath, not settings.copyPath.
void TakeOverSetupForm(std::vector<std::string> values, Settings& settings, std::string& workCopyPath);

// The leading number of a text as a 16-bit integer: blanks before it skipped, an
// optional sign, digits and a decimal fraction, rounded to the nearest integer
// with an exact half going to the even neighbour. Empty or non-numeric text gives 0;
// so does a number outside -32768..32767, which no setting can hold.
std::int16_t LeadingNumber(const std::string& text);
