#include "dos/host_names.h"

#include <algorithm>

#include "dos/dos_host.h"

std::vector<std::string> SortedHostNames(const std::string& hostFolder) {
  std::vector<std::string> names;
  dos_host::ForEachEntry(hostFolder, [&names](int, const char* name) { names.emplace_back(name); });
  std::sort(names.begin(), names.end());
  return names;
}

std::string JoinHostPath(const std::string& folder, const std::string& name) { return dos_host::Join(folder, name); }
