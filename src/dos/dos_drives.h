// The drive map and the working place. Paths inside the program are DOS texts
// (CP437): a drive letter, a colon, backslashes ("/" is read as "\"). The drive
// map (DAVAZAD_DRIVES, default C: = "/") says which host directory each letter
// stands for; the current drive and its directory are the process's working
// directory, and every other drive remembers a current directory of its own.
#pragma once

#include <array>
#include <optional>
#include <source_location>
#include <string>

struct DosWorld;

// The drive map: the host directory of each mapped drive, the current directory
// each drive remembers ("\..." below its root), and each root's canonical form,
// found when first needed.
struct DriveMap {
  std::array<std::optional<std::string>, 26> roots;
  std::array<std::string, 26> directories;
  std::array<std::string, 26> canonicalRoots;
};

// Reads the drive map from the environment value (may be null). Returns an error
// text for a malformed value (the caller prints it and exits with status 2).
std::optional<std::string> InitDriveMap(DosWorld& dos, const char* drivesValue);

// "C:" style text of the current drive: the mapped drive with the longest root
// that holds the working directory. A working directory outside every drive
// counts as the root of the lowest mapped drive.
std::string CurrentDrive(DosWorld& dos);
// "\" followed by the directory path on the current drive; the root gives "\".
std::string CurrentDirectory(DosWorld& dos);
// Changes the current drive (letter and colon) or directory; false and a failure on error.
// Each drive keeps its own current directory (its root at first): a change of
// drive goes to that drive's directory, and a directory on another drive only
// becomes that drive's current directory.
bool ChangeDrive(DosWorld& dos, const std::string& driveText,
                 std::source_location where = std::source_location::current());
bool ChangeDirectory(DosWorld& dos, const std::string& dosPath,
                     std::source_location where = std::source_location::current());

// Drive probe: true when the letter (1 = A:) is mapped.
bool DriveExists(const DosWorld& dos, int driveNumber);
// Drive-ready test: a mapped drive whose host directory exists and can be read.
bool DriveReady(const DosWorld& dos, char driveLetter);
// Why a drive is not ready, for its failure: its folder missing, no folder, not
// readable ("der Ordner /media/cdrom des Laufwerks F: ist nicht vorhanden").
std::string DriveNotReadyReason(const DosWorld& dos, char driveLetter);
