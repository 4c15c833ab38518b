// DIR$: the search for ordinary files (no directories, hidden or system files).
// The search in progress belongs to the one who searches: the caller holds it.
// Private to features/areas/.
#pragma once

#include <string>

#include "dos/dos_search.h"

struct DosWorld;

// A search and whether it goes on.
struct FindFileSearch {
  DirectorySearch search;
  bool searching = false;
};

// With a pattern: the name of the first ordinary file that matches it, without the
// directory. With an empty pattern: the next match of the last search in find. ""
// when there is no (further) match.
std::string FindFile(DosWorld& dos, FindFileSearch& find, const std::string& pattern);
