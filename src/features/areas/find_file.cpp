#include "features/areas/find_file.h"

#include "dos/failure.h"

std::string FindFile(DosWorld& dos, FindFileSearch& find, const std::string& pattern) {
  if (pattern.empty()) {
    if (!find.searching || !find.search.Next()) {
      find.searching = false;
      return "";
    }
    return find.search.Entry().name;
  }
  // A path that ends with a separator names a directory, never a file.
  if (pattern.back() == '\\' || pattern.back() == '/') {
    find.searching = false;
    return "";
  }
  // Not finding anything is an answer here, not a failure.
  find.searching = WithFailureExpected(dos, [&] { return find.search.First(dos, pattern, 0); });
  return find.searching ? find.search.Entry().name : "";
}
