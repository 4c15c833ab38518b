#include "dos/working_place.h"

#include "dos/dos_drives.h"
#include "dos/failure.h"

WorkingPlace RememberWorkingPlace() { return WorkingPlace{CurrentDrive(), CurrentDirectory()}; }

void RestoreWorkingPlace(WorkingPlace& place) {
  // Set directly rather than through "C:" and "cd\..." command lines: the same effect
  // without starting the command processor twice. As with those commands, a drive or
  // directory that is gone by now leaves the program where it is instead of ending it.
  WithFailureExpected([&] {
    ChangeDrive(place.drive);
    ChangeDirectory(place.directory);
  });
  place.drive.clear();
  place.directory.clear();
}
