#include "features/sorting/file_area_sort.h"

#include <cstdint>

#include "command/command.h"
#include "dos/cp437.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "features/sorting/area_sort_screen.h"
#include "features/sorting/area_table_sort.h"
#include "features/sorting/sortdat.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"

namespace {

constexpr std::size_t kAreaRecord = 266;
constexpr std::size_t kSortRecord = 54;
constexpr std::size_t kGroupingByte = 253;

void CleanName(std::string_view record, std::string& name) { CleanTextInto(record.substr(0, 80), name); }

// The group in three digits, the cleaned name in 47 places, the number in four.
bool MakeSortRecord(std::string_view area, std::int64_t number, char* out) {
  PutLeadingZeros(out, static_cast<unsigned char>(area[kGroupingByte]), 3);
  if (PutCleanText(out + 3, area.substr(0, 80), 47) == 0) return false;  // no name: the area is dropped
  PutLeadingZeros(out + 50, number, 4);
  return true;
}

// The utility's screen handling around its run (the found branch of the menu item).
void RunUtility(DosWorld& dos, const std::string& proboDir) {
  ScreenArray saved(kScreenArraySize, 0);
  SaveScreenRows(8, 25, saved);
  SetColour(7, 0);
  MoveCursor(8, 1);
  PutText(std::string(9 * 80, ' '));
  MoveCursor(9, 1);
  int status = RunCommandLine(dos, proboDir + "PBUTIL FI");
  RestoreScreenRows(8, 16, saved);
  RestoreScreenRows(25, 25, saved);
  if (status == -1) {
    // Found but not run (a DOS program without DAVAZAD_DOSRUN): no "done" then.
    MessageBox(box_kind::kAnyKey, "PBUTIL FI lief nicht:", "DOS-Programme brauchen", "DAVAZAD_DOSRUN");
    return;
  }
  MessageBox(box_kind::kAnyKey, "", "Das war's", "");
}

}  // namespace

bool UtilityPresent(DosWorld& dos, const std::string& proboDir) { return FileExists(dos, proboDir + "PBUTIL.exe"); }

bool SortFileAreaTable(DosWorld& dos, const std::string& proboDir, const SortProgress& progress) {
  const std::string table = proboDir + "filecfg.pro";
  // A table that someone else changed while it was sorted is read again.
  bool replaced = false;
  for (int reading = 1; reading <= kSortReadings && !replaced; ++reading) {
    DrawSortWindow();
    SetColour(15, 3);
    PrintCentered("Lese Fileareas ein..", 10);

    const AreaTableSort sort{table, kAreaRecord, kSortRecord, CleanName, MakeSortRecord, {}, progress};
    RecordCache areas;
    OpenAreaTable(dos, sort, areas);
    SetColour(0, 3);
    const SortRecords sortRecords = MakeSortRecords(sort, areas);

    DrawSortWindow();
    PrintCentered("Sortiere Fileareas ...", 10);
    std::int16_t first = 1;
    const std::vector<std::uint32_t> order =
        SortOrderInMemory(sortRecords.bytes.get(), sortRecords.count, 1, static_cast<int>(kSortRecord),
                          static_cast<int>(kSortRecord), 0, first);
    replaced = RebuildTable(dos, sort, areas, sortRecords, order, proboDir + "filecfg.sik");
    areas.Close();
  }
  return replaced;
}

void SortFileAreas(DosWorld& dos, const std::string& proboDir) {
  if (!ConfirmAreaSort(dos, proboDir + "filecfg.pro", kAreaRecord, "Kann die FileCfg.pro nicht finden.")) return;
  if (!SortFileAreaTable(dos, proboDir)) {
    ReportTableChangedDuringSort("FileCfg.pro");
    return;
  }
  DrawSortWindow();
  if (UtilityPresent(dos, proboDir)) {
    if (AskYesNo("Das war's", "alte FileCfg in FileCfg.sik gerettet", "PBUTIL FI aufrufen ?"))
      RunUtility(dos, proboDir);
    return;
  }
  MessageBox(box_kind::kAnyKey, "Das war's", "alte FileCfg in FileCfg.sik gerettet", "PBUTIL FI noch aufrufen !!");
}

void RunPbutilFi(DosWorld& dos, const std::string& proboDir) {
  if (UtilityPresent(dos, proboDir)) {
    RunUtility(dos, proboDir);
    return;
  }
  MessageBox(box_kind::kAnyKey, "Kann PBUtil nicht finden", "Umgebungsvariable set pb=... ", "nicht gesetzt ??");
}
