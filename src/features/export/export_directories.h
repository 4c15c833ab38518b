// Export of the download directories and file-list paths of chosen areas.
#pragma once

#include <string>

struct DosWorld;

void ExportDirectories(DosWorld& dos, const std::string& proboDir);
