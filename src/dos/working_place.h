// The working place (current drive and directory), kept across a feature that
// may change it.
#pragma once

#include <string>

struct WorkingPlace {
  std::string drive;      // "C:"
  std::string directory;  // "\BBS\FILES", the root "\"
};

WorkingPlace RememberWorkingPlace();
// Sets the drive, then the directory, again; the texts are cleared afterwards.
void RestoreWorkingPlace(WorkingPlace& place);
