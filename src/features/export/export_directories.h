// Export of the download directories and file-list paths of chosen areas.
#pragma once

#include <string>

void ExportDirectories(const std::string& proboDir);
