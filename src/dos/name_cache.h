// The DOS names of the folders a DOS world read last. The names a folder's
// entries appear under depend on nothing but the set of names in it, and a path
// is often resolved several times in a row (checked, searched, opened), each time
// through the same few folders. A folder is read again every time; its DOS names
// are reused only while it holds exactly the same names in the same order, so a
// change to it is never missed.
// Private to dos/.
#pragma once

#include <string>
#include <vector>

// One host directory entry with the DOS name it is listed under.
struct NamedEntry {
  std::string hostName;
  std::string dosName;  // capitals 8.3 name or short alias
};

struct NamedFolder {
  std::string directory;
  std::vector<std::string> names;  // as the folder gave them
  std::vector<NamedEntry> entries;
};

struct NameCache {
  std::vector<NamedFolder> kept;  // the most recent first
};
