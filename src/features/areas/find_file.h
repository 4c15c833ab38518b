// DIR$: the search for ordinary files (no directories, hidden or system files).
#pragma once

#include <string>

#include "dos/dos_search.h"

// With a pattern: the name of the first ordinary file that matches it, without the
// directory. With an empty pattern: the next match of the last search. "" when
// there is no (further) match.
std::string FindFile(const std::string& pattern);

// The last search and whether it goes on, as a value for a test to save and put
// back around itself.
struct FindFileState {
  DirectorySearch search;
  bool searching = false;
};
FindFileState SaveFindFileState();
void RestoreFindFileState(const FindFileState& state);
