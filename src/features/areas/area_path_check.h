// The check of an area's paths before the menu does anything with the area:
// the notice that names the path that cannot be right.
#pragma once

#include "probo/area_table.h"

struct DosWorld;

// Both paths of the area; false after the notice that names the wrong one.
bool CheckAreaPaths(DosWorld& dos, const AreaRecord& area);
