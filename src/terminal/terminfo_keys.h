// The key map of the running terminal, from its terminal database entry: what the
// entry lists for the keys of the program, taught over the family's built-in table
// (which covers what an entry lacks, and terminals without one).
// Private to terminal/.
#pragma once

#include <string>
#include <vector>

#include "terminal/key_maps.h"

// The sequences the terminal database lists for TERM=term for the keys of the
// program, read as a terminal of this family numbers its function keys; empty when
// the database has no entry for term.
std::vector<KeySequence> TerminfoKeys(const std::string& term, KeyFamily family);

// The built-in table of term's family with term's own entry taught over it.
std::vector<KeySequence> KeyMapForTerm(const std::string& term);
