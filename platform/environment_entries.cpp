#include "platform/environment_entries.h"

#include <unistd.h>

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  // The walk ends at the first empty entry, as the DOS environment block does.
  for (char** entry = environ; entry && *entry && **entry; ++entry) entries.emplace_back(*entry);
  return entries;
}
