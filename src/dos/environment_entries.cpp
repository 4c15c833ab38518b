#include "dos/environment_entries.h"

#include <unistd.h>

void VisitEnvironmentEntries(const std::function<bool(std::string_view)>& visit) {
  // The walk ends at the first empty entry, as the DOS environment block does.
  for (char** entry = environ; entry && *entry && **entry; ++entry)
    if (!visit(std::string_view(*entry))) return;
}

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  VisitEnvironmentEntries([&entries](std::string_view entry) {
    entries.emplace_back(entry);
    return true;
  });
  return entries;
}
