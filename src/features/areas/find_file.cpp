#include "features/areas/find_file.h"

#include "dos/failure.h"

namespace {
FindFileState g_find;
}  // namespace

std::string FindFile(const std::string& pattern) {
  if (pattern.empty()) {
    if (!g_find.searching || !g_find.search.Next()) {
      g_find.searching = false;
      return "";
    }
    return g_find.search.Entry().name;
  }
  // A path that ends with a separator names a directory, never a file.
  if (pattern.back() == '\\' || pattern.back() == '/') {
    g_find.searching = false;
    return "";
  }
  // Not finding anything is an answer here, not a failure.
  g_find.searching = WithFailureExpected([&] { return g_find.search.First(pattern, 0); });
  return g_find.searching ? g_find.search.Entry().name : "";
}

FindFileState SaveFindFileState() { return g_find; }
void RestoreFindFileState(const FindFileState& state) { g_find = state; }
