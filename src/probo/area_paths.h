// The paths in an area record are outside input: before anything is done with
// an area, its file list and download paths are checked, so that one that cannot
// be right is refused instead of ending the program later.
#pragma once

#include <string>
#include <vector>

struct DosWorld;

// A file list path: not empty, on a mapped and ready drive, without wildcards
// and without a colon but after the drive letter, naming a file (not a folder,
// not ".", "..", a drive alone), outside the program's work area.
bool UsableListPath(DosWorld& dos, const std::string& listPath);
// A download directory: not empty (an empty one would be the drive's root), on a
// mapped and ready drive, without wildcards and without a colon but after the
// drive letter, outside the program's work area.
bool UsableDownloadPath(DosWorld& dos, const std::string& downloadPath);

// What is wrong with a file list path or a download directory, in words (UTF-8)
// for a line of a command: "" when the path can be used.
std::string ListPathProblem(DosWorld& dos, const std::string& listPath);
std::string DownloadPathProblem(DosWorld& dos, const std::string& downloadPath);
// Both paths of an area record at once; a drive that both lie on is asked once
// whether it is ready.
struct RecordPathProblems {
  std::string list, download;
  bool None() const { return list.empty() && download.empty(); }
};
RecordPathProblems PathProblemsOfRecord(DosWorld& dos, const std::string& listPath, const std::string& downloadPath);

// The host folders where the program's own files can lie on a board: the Probo
// and the program directory, every area's download folder and the folder of
// its list. Reports nothing: an area table that cannot be read gives the two.
std::vector<std::string> OwnFilePlaces(DosWorld& dos, const std::string& proboDir, const std::string& programDir);
