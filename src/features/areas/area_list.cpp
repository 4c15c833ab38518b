#include "features/areas/area_list.h"

#include "dos/cp437.h"
#include "dos/dos_records.h"
#include "dos/dos_text.h"
#include "screen/boxes.h"
#include "screen/list_position.h"
#include "screen/scrolling_list.h"
#include "screen/text_screen.h"
#include "terminal/dos_keys.h"

namespace {

constexpr int kLineColumn = 7;
constexpr int kLineWidth = 67;

void BlankListRows() {
  SetColour(0, 7);
  for (int row = kAreaListTop; row < kAreaListTop + kAreaListRows; ++row) {
    MoveCursor(row, 6);
    PutText(std::string(kLineWidth, ' '));
  }
}

void DrawPage(RecordFile& table, const ListPosition& p) {
  for (std::int64_t a = p.first; a <= p.last; ++a) {
    SetColour(0, 7);
    MoveCursor(kAreaListTop + static_cast<int>(a - p.first), kLineColumn);
    PutText(AreaListLine(a, ReadArea(table, a)));
  }
  const int row = kAreaListTop + static_cast<int>(p.cursor - p.first);
  SetColour(15, 3);
  MoveCursor(row, kLineColumn);
  PutText(std::string(kLineWidth, ' '));
  MoveCursor(row, kLineColumn);
  PutText(AreaListLine(p.cursor, ReadArea(table, p.cursor)));
}

}  // namespace

std::string AreaListLine(std::int64_t areaNumber, const AreaRecord& area) {
  std::string name = area.AreaName().substr(0, 59);
  for (char& c : name)
    if (c == '\0') c = ' ';
  return "[" + LeadingZeros(areaNumber + 10000, 4) + "]  " + name;
}

AreaChoice SelectArea(DosWorld& dos, const std::string& proboDir, AreaListPosition& remembered) {
  BlankListRows();
  RecordFile table;
  OpenAreaTable(dos, proboDir, table);
  const std::int64_t n = table.IsOpen() ? AreaCount(table) : 0;
  if (n < 1) {
    table.Close();
    MessageBox(box_kind::kAnyKey, "Die FileCfg.pro enthält"_dos, "keine einzige Area.", "");
    return {0, AreaListEnd::kEscape};
  }

  const ListPosition p =
      remembered.remembered ? FitPosition(remembered.shown, n, kAreaListRows) : StartPosition(n, kAreaListRows);
  const ListExit exit = RunScrollingList(
      p, {.visible = kAreaListRows,
          .count = [n] { return n; },
          .drawPage = [&](const ListPosition& shown) { DrawPage(table, shown); },
          .ownKeys =
              [](const std::string& key, ListPosition&) {
                const bool leaves = key == kKeyReturn || key == kKeyEsc || ScanCodeOf(key) == scan::kIns;
                return leaves ? ListKey::kLeave : ListKey::kNotMine;
              },
          .firstCharacter = [&](std::int64_t a) { return ReadArea(table, a).bytes[0]; }});
  table.Close();
  const auto area = static_cast<std::int16_t>(exit.position.cursor);
  if (ScanCodeOf(exit.key) == scan::kIns) return {area, AreaListEnd::kInsert};
  remembered = {.remembered = true, .shown = exit.position};
  if (exit.key == kKeyEsc) return {0, AreaListEnd::kEscape};
  return {area, AreaListEnd::kChosen};
}
