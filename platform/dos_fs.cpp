// Placeholder until the host file system layer lands.
#include "platform/dos_fs.h"

std::optional<std::string> InitDriveMap(const char*) { return std::nullopt; }
void RemoveWorkFolder() {}
