#include "dos/cp437.h"
#include "dos/dos_file.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "features/areas/area_list.h"
#include "features/areas/area_path_check.h"
#include "features/areas/area_screen.h"
#include "features/areas/file_passes.h"
#include "features/areas/marked_files.h"
#include "probo/area_table.h"
#include "probo/file_list.h"
#include "screen/boxes.h"

namespace {

using Target = PassTarget;

// Lets the user choose the target area; false on Esc.
bool ChooseTarget(DosWorld& dos, const std::string& proboDir, AreaListPosition& areaList,
                  const std::string& sourceDirectory, Target& target) {
  for (;;) {
    RepaintDesktop();
    DrawAreaScreen("Ziel-Area", 7);
    // Ins chooses as Return does here.
    const AreaChoice choice = SelectArea(dos, proboDir, areaList);
    if (choice.end == AreaListEnd::kEscape) return false;
    RecordFile table;
    OpenAreaTable(dos, proboDir, table);
    const AreaRecord area = ReadArea(table, choice.area);
    table.Close();
    if (!CheckAreaPaths(dos, area)) continue;
    target.listPath = PathValue(area.FileListPath());
    target.directory = DirectoryValue(area.DownloadPath());
    if (target.directory != sourceDirectory) return true;
    MessageBox(box_kind::kKeyOrFiveSeconds, "Ursprungs-Area und Ziel-Area", "sind geleich", "Bitte neu wählen.."_dos);
  }
}

// The boxes of the move pass.
void ShowMoveNotice(DosWorld& dos, const PassNotice& notice, const std::string& sourceDirectory, const Target& target) {
  const std::string file = "Das File: " + notice.name + " ";
  switch (notice.event) {
    case PassEvent::kNotInSource:
      MessageBox(box_kind::kAnyKey, file, "befindet sich nicht in", LastCharacters(sourceDirectory, 36));
      break;
    case PassEvent::kAlreadyInTarget:
      MessageBox(box_kind::kAnyKey, file, "befindet bereits in", LastCharacters(target.directory, 36));
      break;
    case PassEvent::kDateFailed:
      MessageBox(box_kind::kAnyKey, "Abbruch !", "Fehler im File-Datums-Bereich!",
                 "Ist das File schreibgeschützt ?"_dos);
      break;
    case PassEvent::kCopyFailed:
      MessageBox(box_kind::kAnyKey, AbortLine(LastFailureDetail(dos).reason), "Kann das File nicht kopieren nach",
                 LastCharacters(target.directory, 36));
      break;
    case PassEvent::kTargetListFailed:
      MessageBox(box_kind::kAnyKey, AbortLine(LastFailureDetail(dos).reason), "Kann die file.bbs der Ziel-Area",
                 "nicht schreiben.");
      break;
    case PassEvent::kNotRemovable:
      MessageBox(box_kind::kAnyKey, file, "läßt sich nicht verschieben,"_dos,
                 notice.undone ? "es bleibt, wo es war." : "es steht jetzt in beiden Areas.");
      break;
    default: ReportSourceListNotice(notice, "es wird nichts verschoben."); break;
  }
}

}  // namespace

bool MovePass(DosWorld& dos, const std::string& proboDir, AreaListPosition& areaList, const std::string& sourceListPath,
              const std::string& sourceDirectory) {
  Target target;
  if (!ChooseTarget(dos, proboDir, areaList, sourceDirectory, target)) return false;
  const PassDialogue dialogue{[](const std::string& name) { return AskYesNo(name + " ", "jetzt verschieben ?", ""); },
                              [&](const PassNotice& notice) { ShowMoveNotice(dos, notice, sourceDirectory, target); }};
  MoveMarkedFiles(dos, sourceListPath, sourceDirectory, target, dialogue);
  return true;
}
