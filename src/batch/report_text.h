// Pieces of the commands' output: dates of files as people and programs read
// them, and texts as JSON strings.
// Private to batch/.
#pragma once

#include <string>

#include "dos/dos_file_time.h"

// The local date of a file time: "24.12.1996" for people, "1996-12-24" for JSON.
std::string GermanDate(const DosFileTime& time);
std::string IsoDate(const DosFileTime& time);

// A UTF-8 text as a JSON string, quotes included; control bytes as \u escapes.
std::string JsonText(const std::string& utf8);
