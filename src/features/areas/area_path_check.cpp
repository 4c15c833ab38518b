#include "features/areas/area_path_check.h"

#include "dos/cp437.h"
#include "probo/area_paths.h"
#include "screen/boxes.h"

bool CheckAreaPaths(DosWorld& dos, const AreaRecord& area) {
  if (!UsableListPath(dos, PathValue(area.FileListPath()))) {
    MessageBox(box_kind::kAnyKey, "Da stimmt was nicht mit dem", "Laufwerk/Pfad für die file.bbs."_dos,
               "Bitte mal überprüfen !"_dos);
    return false;
  }
  if (!UsableDownloadPath(dos, PathValue(area.DownloadPath()))) {
    MessageBox(box_kind::kAnyKey, "Da stimmt was nicht mit dem", "Laufwerk/Pfad für die Files."_dos,
               "Bitte mal überprüfen !"_dos);
    return false;
  }
  return true;
}
