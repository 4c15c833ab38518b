// The file-area editor: an area's file list, marking, moving and deleting files.
#pragma once

#include <string>

#include "features/areas/area_list.h"
#include "features/setup/program_settings.h"

struct DosWorld;

// workCopyPath: where an import from the area list (Ins) starts over; it is put back afterwards.
void EditFileAreas(DosWorld& dos, const Settings& settings, std::string& workCopyPath, AreaListPosition& areaList);
