#include "sorting/message_area_sort.h"

#include <algorithm>

#include "platform/dos_fs.h"
#include "platform/dos_text.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "sorting/area_sort_screen.h"
#include "sorting/area_table_sort.h"
#include "sorting/sortdat.h"

namespace {

constexpr std::size_t kAreaRecord = 300;
constexpr std::size_t kSortRecord = 35;
constexpr std::size_t kNameOffset = 2;
constexpr std::size_t kNameLength = 31;
constexpr std::size_t kGroupingByte = 277;

std::string CleanName(const std::string& record) { return CleanText(std::string_view(record).substr(kNameOffset, kNameLength)); }

std::string SortRecord(const std::string& area, const std::string& name, std::int64_t number, bool hudson) {
  int group = static_cast<unsigned char>(area[kGroupingByte]);
  std::string key = hudson ? area.substr(kNameOffset, 28) : PadOrCut(name.substr(0, 28), 28);
  return LeadingZeros(group, 3) + key + LeadingZeros(number, 4);
}

}  // namespace

void SortMessageAreas(const std::string& proboDir, std::int16_t& hudsonBaseNumber) {
  const std::string table = proboDir + "msgareas.pb";
  if (!ConfirmAreaSort(table, "Kann die MsgAreas.pb nicht finden.")) return;

  DrawSortWindow();
  SetColour(15, 3);
  PrintCentered("Lese die MsgAreas ...", 10);
  SetColour(0, 3);
  if (hudsonBaseNumber == 0) hudsonBaseNumber = 200;
  // A negative number means no Hudson areas at all.
  const std::int64_t h = hudsonBaseNumber < 0 ? 0 : hudsonBaseNumber;

  const AreaTableSort sort{table, kAreaRecord, kSortRecord, CleanName,
                           [h](const std::string& area, const std::string& name,
                               std::int64_t a) -> std::optional<std::string> {
                             bool hudson = a <= h;
                             if (!hudson && name.empty()) return std::nullopt;
                             return SortRecord(area, name, a, hudson);
                           },
                           [](std::string& area, std::int64_t k) {
                             area[0] = static_cast<char>(k & 0xFF);
                             area[1] = static_cast<char>((k >> 8) & 0xFF);
                           }};
  const std::string work = WorkFilePath("Zeptmp.tmp");
  WriteSortRecords(sort, work);

  DrawSortWindow();
  // The Hudson areas keep their places: the sort starts behind them.
  std::int16_t first = static_cast<std::int16_t>(std::min<std::int64_t>(h + 1, 32767));
  SORTDAT(work, 1, static_cast<int>(kSortRecord), static_cast<int>(kSortRecord), 0, 0, first);
  RebuildTable(sort, work, proboDir + "msgareas.sik");

  DrawSortWindow();
  MessageBox(3, "Das war's", "Die alte MsgAreas.pb wurde", "in MsgAreas.sik gerettet");
}
