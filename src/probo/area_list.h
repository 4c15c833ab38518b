// The area list: the scrolling selection of a file area in rows 7 to 21. The caller
// draws the window, its title and the status line first.
#pragma once

#include <cstdint>
#include <string>

#include "probo/area_table.h"

struct DosWorld;

inline constexpr int kAreaListTop = 7;
inline constexpr int kAreaListRows = 15;

// "[0007]  " and the first 59 bytes of the name field, a zero byte shown as a blank.
std::string AreaListLine(std::int64_t areaNumber, const AreaRecord& area);

// Returns the chosen area number and sets State.LastListKey: Return keeps it,
// Esc gives 0 and list_key::kEscape, Ins the area under the bar and list_key::kInsert. Return and Esc
// remember the position in State.AreaList for the next call. An empty table gives
// a notice and ends as Esc.
std::int16_t SelectArea(DosWorld& dos, const std::string& proboDir);
