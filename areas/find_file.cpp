#include "areas/find_file.h"

#include "platform/dos_fs.h"
#include "platform/failure.h"

namespace {
DirectorySearch g_search;
bool g_searching = false;
}  // namespace

std::string FindFile(const std::string& pattern) {
  if (pattern.empty()) {
    if (!g_searching || !g_search.Next()) {
      g_searching = false;
      return "";
    }
    return g_search.Entry().name;
  }
  // A path that ends with a separator names a directory, never a file.
  if (pattern.back() == '\\' || pattern.back() == '/') {
    g_searching = false;
    return "";
  }
  // Not finding anything is an answer here, not a failure.
  g_searching = WithFailureExpected([&] { return g_search.First(pattern, 0); });
  return g_searching ? g_search.Entry().name : "";
}
