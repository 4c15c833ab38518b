#include "dos/working_place.h"

#include "dos/dos_drives.h"
#include "dos/dos_world.h"
#include "dos/failure.h"

WorkingPlace RememberWorkingPlace(DosWorld& dos) { return WorkingPlace{CurrentDrive(dos), CurrentDirectory(dos)}; }

void RestoreWorkingPlace(DosWorld& dos, WorkingPlace& place) {
  // Set directly rather than through "C:" and "cd\..." command lines: the same effect
  // without starting the command processor twice. As with those commands, a drive or
  // directory that is gone by now leaves the program where it is instead of ending it.
  WithFailureExpected(dos, [&] {
    ChangeDrive(dos, place.drive);
    ChangeDirectory(dos, place.directory);
  });
  place.drive.clear();
  place.directory.clear();
}
