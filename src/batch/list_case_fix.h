// Giving list entries the spelling of their files on disk.
#pragma once

#include <string>
#include <vector>

struct DosWorld;

struct CaseFix {
  int line = 0;        // the list line, from 1
  std::string listed;  // the name as the list spells it
  std::string onDisk;  // the name of the file
};

// Rewrites the list with the names of those lines replaced and every other byte
// as it was, through a new file renamed over the old one. False when the list
// changed meanwhile or a write failed (the old list then stays).
bool FixListCase(DosWorld& dos, const std::string& listPath, const std::vector<CaseFix>& fixes);
