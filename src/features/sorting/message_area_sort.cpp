#include "features/sorting/message_area_sort.h"

#include <algorithm>

#include "dos/dos_text.h"
#include "features/sorting/area_sort_screen.h"
#include "features/sorting/area_table_sort.h"
#include "features/sorting/sortdat.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"

namespace {

constexpr std::size_t kAreaRecord = 300;
constexpr std::size_t kSortRecord = 35;
constexpr std::size_t kNameOffset = 2;
constexpr std::size_t kNameLength = 31;
constexpr std::size_t kGroupingByte = 277;

void CleanName(std::string_view record, std::string& name) {
  CleanTextInto(record.substr(kNameOffset, kNameLength), name);
}

// A Hudson area keeps its name field as stored and its place whatever the name;
// the others sort by the cleaned name, and one without a name is dropped.
// The group in three digits, the name in 28 places, the number in four.
bool MakeSortRecord(std::string_view area, std::int64_t number, bool hudson, char* out) {
  PutLeadingZeros(out, static_cast<unsigned char>(area[kGroupingByte]), 3);
  if (hudson) {
    PutPadOrCut(out + 3, area.substr(kNameOffset, 28), 28);
  } else if (PutCleanText(out + 3, area.substr(kNameOffset, kNameLength), 28) == 0) {
    return false;
  }
  PutLeadingZeros(out + 31, number, 4);
  return true;
}

// Reads, sorts and rebuilds the table once; false when it changed meanwhile.
bool SortOnce(DosWorld& dos, const std::string& table, const std::string& proboDir, std::int64_t h,
              const SortProgress& progress) {
  DrawSortWindow();
  SetColour(15, 3);
  PrintCentered("Lese die MsgAreas ...", 10);
  SetColour(0, 3);
  const AreaTableSort sort{
      table,
      kAreaRecord,
      kSortRecord,
      CleanName,
      [h](std::string_view area, std::int64_t a, char* out) { return MakeSortRecord(area, a, a <= h, out); },
      [](std::string& area, std::int64_t k) {
        area[0] = static_cast<char>(k & 0xFF);
        area[1] = static_cast<char>((k >> 8) & 0xFF);
      },
      progress};
  RecordCache areas;
  OpenAreaTable(dos, sort, areas);
  const SortRecords sortRecords = MakeSortRecords(sort, areas);

  DrawSortWindow();
  // The Hudson areas keep their places: the sort starts behind them.
  std::int16_t first = static_cast<std::int16_t>(std::min<std::int64_t>(h + 1, 32767));
  const std::vector<std::uint32_t> order =
      SortOrderInMemory(sortRecords.bytes.get(), sortRecords.count, 1, static_cast<int>(kSortRecord),
                        static_cast<int>(kSortRecord), 0, first);
  const bool replaced = RebuildTable(dos, sort, areas, sortRecords, order, proboDir + "msgareas.sik");
  areas.Close();
  return replaced;
}

}  // namespace

bool SortMessageAreaTable(DosWorld& dos, const std::string& proboDir, std::int16_t& hudsonBaseNumber,
                          const SortProgress& progress) {
  const std::string table = proboDir + "msgareas.pb";
  if (hudsonBaseNumber == 0) hudsonBaseNumber = 200;
  // A negative number means no Hudson areas at all.
  const std::int64_t h = hudsonBaseNumber < 0 ? 0 : hudsonBaseNumber;
  // A table that someone else changed while it was sorted is read again.
  for (int reading = 1; reading <= kSortReadings; ++reading)
    if (SortOnce(dos, table, proboDir, h, progress)) return true;
  return false;
}

void SortMessageAreas(DosWorld& dos, const std::string& proboDir, std::int16_t& hudsonBaseNumber) {
  if (!ConfirmAreaSort(dos, proboDir + "msgareas.pb", kAreaRecord, "Kann die MsgAreas.pb nicht finden.")) return;
  if (!SortMessageAreaTable(dos, proboDir, hudsonBaseNumber)) {
    ReportTableChangedDuringSort("MsgAreas.pb");
    return;
  }
  DrawSortWindow();
  MessageBox(box_kind::kAnyKey, "Das war's", "Die alte MsgAreas.pb wurde", "in MsgAreas.sik gerettet");
}
