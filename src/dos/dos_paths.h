// DOS paths and host paths. A DOS path is resolved on the host component by
// component: the exact name, then the name ignoring ASCII case, then the short
// alias under which a host name that is not 8.3 appears (LONGFI~1.TXT).
#pragma once

#include <optional>
#include <string>

struct DosWorld;

// The host path of a DOS path, resolved component by component (exact name, then
// ignoring ASCII case, then short alias). A component that does not exist keeps
// the program's spelling. nullopt: a drive that is not mapped (failure 76 is the
// caller's business).
std::optional<std::string> HostPath(DosWorld& dos, const std::string& dosPath);
// True when HostPath gives a path: the drive is mapped. Nothing is looked up.
bool OnMappedDrive(DosWorld& dos, const std::string& dosPath);
// The DOS path of an absolute host path: the mapped drive with the longest root
// that holds it, and the host names below that root (the short alias for a name
// with a blank or a character CP437 lacks). nullopt when no drive holds it.
std::optional<std::string> DosPathOfHostPath(DosWorld& dos, const std::string& hostPath);
// Complete DOS path of a DOS path relative to the current drive and directory.
std::string AbsoluteDosPath(DosWorld& dos, const std::string& dosPath);
// True when name is one file name: no "\", "/", ":", and not "." or "..".
bool IsPlainFileName(const std::string& name);
// The host path of a folder with its links, "." and ".." resolved: the same text for
// every DOS path that names that folder (another drive letter, case or alias).
// "" when the path lies on no drive.
std::string ResolvedHostFolder(DosWorld& dos, const std::string& dosDirectory);
