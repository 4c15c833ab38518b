#include "features/areas/file_area_editor.h"

#include "dos/cp437.h"
#include "dos/dos_file.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/failure.h"
#include "dos/working_place.h"
#include "features/areas/area_list.h"
#include "features/areas/area_path_check.h"
#include "features/areas/area_screen.h"
#include "features/areas/file_list_view.h"
#include "features/areas/file_passes.h"
#include "features/import/import_files.h"
#include "probo/area_table.h"
#include "screen/boxes.h"

namespace {

void ShowAreaScreen() { DrawAreaScreen("Areas", 8); }

// Ins in the area list: the import starts in the area's download directory; the
// copy path and the working place are put back afterwards.
void ImportFromArea(DosWorld& dos, const Settings& settings, RecordFile& table, std::int16_t area,
                    std::string& workCopyPath, AreaListPosition& areaList) {
  WorkingPlace place = RememberWorkingPlace(dos);
  const std::string kept = workCopyPath;
  if (area > 0) workCopyPath = DirectoryValue(ReadArea(table, area).DownloadPath());
  ImportFiles(dos, settings, workCopyPath, areaList);
  workCopyPath = kept;
  RestoreWorkingPlace(dos, place);
}

// Creates a missing list; false (after the notice) when that is impossible.
bool EnsureListExists(DosWorld& dos, const std::string& listPath) {
  if (FileExists(dos, listPath)) return true;
  const bool created = WithFailureExpected(dos, [&] {
    DosFile list;
    return list.Open(dos, listPath, DosFile::kAppend);
  });
  if (!created) {
    MessageBox(box_kind::kAnyKey, "Da stimmt was nicht mit dem", "Laufwerk/Pfad für die file.bbs."_dos,
               "Bitte mal überprüfen !"_dos);
    return false;
  }
  return true;
}

}  // namespace

void EditFileAreas(DosWorld& dos, const Settings& settings, std::string& workCopyPath, AreaListPosition& areaList) {
  const std::string& proboDir = settings.proboDir;
  if (!FileExists(dos, proboDir + kAreaTableName)) {
    MessageBox(box_kind::kAnyKey, "Kann die FileCfg.pro nicht finden.", "Umgebungsvariable z.b. PB=C:\\PB setzen",
               "oder DAVAzad aus Probo-Dir starten");
    return;
  }
  ShowAreaScreen();
  RecordFile table;
  OpenAreaTable(dos, proboDir, table);

  for (;;) {
    const AreaChoice choice = SelectArea(dos, proboDir, areaList);
    if (choice.end == AreaListEnd::kInsert) {
      ImportFromArea(dos, settings, table, choice.area, workCopyPath, areaList);
      RepaintDesktop();
      ShowAreaScreen();
      continue;
    }
    if (choice.end == AreaListEnd::kEscape || choice.area < 1) return;

    const AreaRecord area = ReadArea(table, choice.area);
    const std::string listPath = PathValue(area.FileListPath());
    const std::string directory = DirectoryValue(area.DownloadPath());
    FileListMarks marks;
    if (CheckAreaPaths(dos, area) && EnsureListExists(dos, listPath))
      marks = ShowFileList(dos, settings, listPath, directory);

    if (!marks.toMove && !marks.toDelete) {
      RepaintDesktop();
      ShowAreaScreen();
      continue;
    }
    if (marks.toMove && !MovePass(dos, proboDir, areaList, listPath, directory)) {
      RepaintDesktop();
      ShowAreaScreen();
      continue;
    }
    if (marks.toDelete) DeletePass(dos, listPath, directory);
    ShowAreaScreen();
  }
}
