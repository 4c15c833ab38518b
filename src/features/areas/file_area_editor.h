// The file-area editor: an area's file list, marking, moving and deleting files.
#pragma once

#include <string>

struct DosWorld;

void EditFileAreas(DosWorld& dos, const std::string& proboDir, std::string& workCopyPath);
