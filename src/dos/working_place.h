// The working place (current drive and directory), kept across a feature that
// may change it.
#pragma once

#include <string>

struct DosWorld;

struct WorkingPlace {
  std::string drive;      // "C:"
  std::string directory;  // "\BBS\FILES", the root "\"
};

WorkingPlace RememberWorkingPlace(DosWorld& dos);
// Sets the drive, then the directory, again; the texts are cleared afterwards.
void RestoreWorkingPlace(DosWorld& dos, WorkingPlace& place);
