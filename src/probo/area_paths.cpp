#include "probo/area_paths.h"

#include "dos/cp437.h"
#include "dos/dos_drives.h"
#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_work.h"
#include "dos/failure.h"
#include "screen/boxes.h"

namespace {

bool OnReadyDrive(DosWorld& dos, const std::string& path) {
  if (!HostPath(dos, path)) return false;
  if (path.size() < 2 || path[1] != ':') return true;  // the current drive
  return WithFailureExpected(dos, [&] { return DriveReady(dos, path[0]); });
}

bool UsablePath(DosWorld& dos, const std::string& path) {
  return !path.empty() && path.find_first_of("*?") == std::string::npos && OnReadyDrive(dos, path) && !InWorkArea(dos, path);
}

}  // namespace

bool UsableListPath(DosWorld& dos, const std::string& listPath) {
  if (!UsablePath(dos, listPath) || listPath.back() == '\\') return false;
  bool folder = false;
  WithFailureExpected(dos, [&] { folder = DirectoryExists(dos, listPath); });
  return !folder;
}

bool UsableDownloadPath(DosWorld& dos, const std::string& downloadPath) { return UsablePath(dos, downloadPath); }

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
