#include "frame/working_place.h"

#include "platform/dos_fs.h"

WorkingPlace RememberWorkingPlace() { return WorkingPlace{CurrentDrive(), CurrentDirectory()}; }

void RestoreWorkingPlace(WorkingPlace& place) {
  // Set directly rather than through "C:" and "cd\..." command lines: the same effect
  // without starting the command processor twice.
  ChangeDrive(place.drive);
  ChangeDirectory(place.directory);
  place.drive.clear();
  place.directory.clear();
}
