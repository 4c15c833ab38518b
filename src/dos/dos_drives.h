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

// Reads the drive map from the environment value (may be null). Returns an error
// text for a malformed value (the caller prints it and exits with status 2).
std::optional<std::string> InitDriveMap(const char* drivesValue);

// The drive map as a value: what a test saves and puts back around itself.
struct DriveMapState {
  std::array<std::optional<std::string>, 26> roots;  // host directory per drive
  std::array<std::string, 26> directories;           // remembered "\..." per drive
  std::array<std::string, 26> canonicalRoots;        // found when first needed
};
DriveMapState SaveDriveMapState();
void RestoreDriveMapState(const DriveMapState& state);

// "C:" style text of the current drive: the mapped drive with the longest root
// that holds the working directory. A working directory outside every drive
// counts as the root of the lowest mapped drive.
std::string CurrentDrive();
// "\" followed by the directory path on the current drive; the root gives "\".
std::string CurrentDirectory();
// Changes the current drive (letter and colon) or directory; false and a failure on error.
// Each drive keeps its own current directory (its root at first): a change of
// drive goes to that drive's directory, and a directory on another drive only
// becomes that drive's current directory.
bool ChangeDrive(const std::string& driveText, std::source_location where = std::source_location::current());
bool ChangeDirectory(const std::string& dosPath, std::source_location where = std::source_location::current());

// Drive probe: true when the letter (1 = A:) is mapped.
bool DriveExists(int driveNumber);
// Drive-ready test: a mapped drive whose host directory exists and can be read.
bool DriveReady(char driveLetter);
// Why a drive is not ready, for its failure: its folder missing, no folder, not
// readable ("der Ordner /media/cdrom des Laufwerks F: ist nicht vorhanden").
std::string DriveNotReadyReason(char driveLetter);
