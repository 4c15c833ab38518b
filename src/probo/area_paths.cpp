#include "probo/area_paths.h"

#include "dos/cp437.h"
#include "dos/dos_drives.h"
#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_work.h"
#include "dos/failure.h"
#include "screen/boxes.h"

namespace {

bool OnReadyDrive(const std::string& path) {
  if (!HostPath(path)) return false;
  if (path.size() < 2 || path[1] != ':') return true;  // the current drive
  return WithFailureExpected([&] { return DriveReady(path[0]); });
}

bool UsablePath(const std::string& path) {
  return !path.empty() && path.find_first_of("*?") == std::string::npos && OnReadyDrive(path) && !InWorkArea(path);
}

}  // namespace

bool UsableListPath(const std::string& listPath) {
  if (!UsablePath(listPath) || listPath.back() == '\\') return false;
  bool folder = false;
  WithFailureExpected([&] { folder = DirectoryExists(listPath); });
  return !folder;
}

bool UsableDownloadPath(const std::string& downloadPath) { return UsablePath(downloadPath); }

bool CheckAreaPaths(const AreaRecord& area) {
  if (!UsableListPath(PathValue(area.FileListPath()))) {
    MessageBox(box_kind::kAnyKey, "Da stimmt was nicht mit dem", "Laufwerk/Pfad für die file.bbs."_dos,
               "Bitte mal überprüfen !"_dos);
    return false;
  }
  if (!UsableDownloadPath(PathValue(area.DownloadPath()))) {
    MessageBox(box_kind::kAnyKey, "Da stimmt was nicht mit dem", "Laufwerk/Pfad für die Files."_dos,
               "Bitte mal überprüfen !"_dos);
    return false;
  }
  return true;
}
