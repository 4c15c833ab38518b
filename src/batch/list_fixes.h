// The fixes check makes to a file list when asked: list entries given the
// spelling of their files on disk, Linux line ends (a LF alone) made CR LF.
// Private to batch/.
#pragma once

#include <string>
#include <vector>

struct DosWorld;

struct CaseFix {
  int line = 0;        // the list line, from 1 (as the list reads with CR LF line ends)
  std::string listed;  // the name as the list spells it
  std::string onDisk;  // the name of the file
};

struct ListFixes {
  bool lineEnds = false;  // every LF without a CR before it becomes CR LF
  std::vector<CaseFix> cases;
};

enum class ListFixResult {
  kFixed,
  kChanged,  // the list is no longer the one checked; it stays as it is
  kFailed,   // it could not be read or written (LastFailureDetail says why); it stays
};

// Rewrites the list with the fixes and every other byte as it was, through a new
// file that replaces the old one only while that is still the version read.
ListFixResult FixList(DosWorld& dos, const std::string& listPath, const ListFixes& fixes);
