// The file-area editor: an area's file list, marking, moving and deleting files.
#pragma once

#include <string>

void EditFileAreas(const std::string& proboDir, std::string& workCopyPath);
