// The area list: the scrolling selection of a file area in rows 7 to 21. The caller
// draws the window, its title and the status line first.
#pragma once

#include <cstdint>
#include <string>

#include "probo/area_table.h"
#include "screen/list_position.h"

struct DosWorld;

inline constexpr int kAreaListTop = 7;
inline constexpr int kAreaListRows = 15;

// "[0007]  " and the first 59 bytes of the name field, a zero byte shown as a blank.
std::string AreaListLine(std::int64_t areaNumber, const AreaRecord& area);

// How the area list was left: Return, Esc, or Ins (the import from the area).
enum class AreaListEnd { kChosen, kEscape, kInsert };
struct AreaChoice {
  std::int16_t area = 0;  // the area under the bar; 0 after Esc
  AreaListEnd end = AreaListEnd::kEscape;
};

// Where the area list was left by Return or Esc, for the next time it opens; the
// main loop keeps it from one feature to the next.
struct AreaListPosition {
  bool remembered = false;
  ListPosition shown;
};

// Lets the user choose an area, starting where the list was left (checked against
// the table, which may have shrunk). Return and Esc remember the position for the
// next call, Ins does not. An empty table gives a notice and ends as Esc.
AreaChoice SelectArea(DosWorld& dos, const std::string& proboDir, AreaListPosition& remembered);
