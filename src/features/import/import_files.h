// Import of files from a data carrier into a file area.
#pragma once

#include <string>

#include "features/areas/area_list.h"
#include "features/setup/program_settings.h"

struct DosWorld;

// path: where the drive browser starts, left on the directory shown last.
void ImportFiles(DosWorld& dos, const Settings& settings, std::string& path, AreaListPosition& areaList);
