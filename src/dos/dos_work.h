// The program's private folder for work files (files.tmp, ...): a folder that
// only this run uses, created exclusively with mode 0700 under $TMPDIR (else
// /tmp) on first use and removed at the end. Its DOS paths start with the
// reserved prefix "\\DAVAZAD\" (for example \\DAVAZAD\files.tmp), which every DOS
// file operation understands; it does not depend on the drive map.
#pragma once

#include <string>

struct DosWorld;

// The work folder in use (empty: none yet) and the process that made it (a forked
// child never removes its parent's folder).
struct WorkFolder {
  std::string folder;
  int owner = 0;
  // The real place of the folder work folders are made in, found once for each
  // spelling of it ($TMPDIR may change), for telling paths that lead into one.
  std::string baseSpelt;
  std::string realBase;
};

// The DOS path of name inside the work folder.
std::string WorkFilePath(DosWorld& dos, const std::string& name);
// True once this run has made its work folder (a path in it makes it); before
// that nothing lies there, and asking for a file there need not make it.
bool WorkFolderMade(const DosWorld& dos);
// True when the DOS path is spelt as one in the private work folder: the prefix
// "\\DAVAZAD\" in any case and with "/" for any of its "\" (or the folder itself,
// without the last one). Every such spelling names that folder and nothing else.
bool SpeltAsWorkFolder(const std::string& dosPath);
// True when a DOS path leads into the private work folder of this or another run
// (through its prefix or through a drive that holds it): no path taken from the
// board may, since everything there is removed at the end.
bool InWorkArea(DosWorld& dos, const std::string& dosPath);
void RemoveWorkFolder(DosWorld& dos);
