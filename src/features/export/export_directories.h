// Export of the download directories and file-list paths of chosen areas.
#pragma once

#include <string>

struct DosWorld;

// The export files are written into programDir.
void ExportDirectories(DosWorld& dos, const std::string& proboDir, const std::string& programDir);
