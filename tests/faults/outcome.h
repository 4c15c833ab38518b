// What a cut run may leave: each file as it was or as the whole run leaves it,
// and nothing lost on the way.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "faults/fault_board.h"

namespace faults {

// The files that are neither their old nor their new bytes (or absence), each
// with a short account.
// alsoAs names files that may also hold the old bytes of another one. An area's
// list may also hold entries of the old and the new list together (an operation
// over several files that one of them resisted).
std::vector<std::string> TornFiles(const Snapshot& old, const Snapshot& fresh, const Snapshot& cut,
                                   const std::map<std::string, std::string>& alsoAs = {});

// What is lost: a list entry gone while its file stays; a file of an area or of
// the carrier gone from its place that the whole run keeps somewhere, and which
// is not whole (and listed, in an area) anywhere else.
// A file of alsoAs that holds its new bytes counts as the other one whole (the
// imported archive with the box info packed in is the carrier's archive).
std::vector<std::string> LostFiles(const Snapshot& old, const Snapshot& fresh, const Snapshot& cut,
                                   const std::map<std::string, std::string>& alsoAs = {});

// What does not agree in the areas (and did in old): a listed file that is not
// in its folder, a file of a folder that its list does not name (a copy placed
// without its entry), a name in the folders or lists of two areas.
std::vector<std::string> DisagreeingAreas(const Snapshot& old, const Snapshot& files);

// The file names a file list names (its file lines' first words).
std::vector<std::string> ListedNames(const std::string& list);

// Counts per operation, printed at the end of a test.
struct Tally {
  int tried = 0;    // runs cut
  int checked = 0;  // outcomes checked
  int torn = 0;     // torn or lost files found
};
void Print(const std::string& what, const std::string& operation, const Tally& tally);

}  // namespace faults
