#include "features/sorting/area_sort_screen.h"

#include <cstdint>

#include "dos/cp437.h"
#include "dos/dos_file.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "screen/window.h"

void DrawSortWindow() { DrawWindow(NoticeWindow()); }

void ShowCentredName(const std::string& text, int row) {
  PrintCentered(std::string(36, ' '), row);
  PrintCentered(text.substr(0, 36), row);
}

void ReportTableChangedDuringSort(const std::string& tableName) {
  DrawSortWindow();
  MessageBox(box_kind::kAnyKey, "Die " + tableName + " wurde beim", "Sortieren von anderer Seite",
             "geändert und bleibt, wie sie ist."_dos);
}

namespace {

// The sort records carry the old record numbers in four digits: a larger table
// would get its records mixed up, so it is refused.
constexpr std::int64_t kMostRecords = 9999;

std::int64_t RecordCount(DosWorld& dos, const std::string& table, std::size_t recordLength) {
  DosFile file;
  if (!file.Open(dos, table, DosFile::kRead)) return 0;
  return RoundedQuotient(file.Size(), recordLength);
}

}  // namespace

bool TooManyAreasToSort(DosWorld& dos, const std::string& table, std::size_t recordLength) {
  return RecordCount(dos, table, recordLength) > kMostRecords;
}

bool ConfirmAreaSort(DosWorld& dos, const std::string& table, std::size_t recordLength,
                     const std::string& missingLine) {
  if (!FileExists(dos, table)) {
    MessageBox(box_kind::kAnyKey, missingLine, "Umgebungsvariable z.b. PB=C:\\PB setzen",
               "oder DAVAzad aus Probo-Dir starten");
    return false;
  }
  if (TooManyAreasToSort(dos, table, recordLength)) {
    MessageBox(box_kind::kAnyKey, "Mehr als 9999 Areas:", "zu viele zum Sortieren.", "Es bleibt alles, wie es ist.");
    return false;
  }
  ShowStatusLine(5);
  return AskYesNo("", "Sortieren starten ?", "");
}
