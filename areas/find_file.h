// DIR$: the search for ordinary files (no directories, hidden or system files).
#pragma once

#include <string>

// With a pattern: the name of the first ordinary file that matches it, without the
// directory. With an empty pattern: the next match of the last search. "" when
// there is no (further) match.
std::string FindFile(const std::string& pattern);
