// The ordinary files of one folder as the host names them, with the DOS name a
// directory search shows for each: for comparing a file list with what is there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/dos_file_time.h"

struct DosWorld;

struct FolderFile {
  // The host's name in CP437, the DOS name that leads back to it; a host name that
  // no CP437 text leads back to (no UTF-8, or a character CP437 lacks) is kept as
  // its own bytes, and spelled is false.
  std::string hostName;
  std::string dosName;  // 8.3 in capitals, or the short alias
  std::uint64_t size = 0;
  DosFileTime time;          // modification time
  std::uint64_t device = 0;  // with inode: the same file under two names
  std::uint64_t inode = 0;
  bool spelled = true;
};
// The file's name as the host has it (for opening it and for lines that show it).
std::string HostSpelling(const FolderFile& file);
// The ordinary files of a folder in host-name order (folders and other entries
// left out); nullopt when the folder does not exist or cannot be read. Reports nothing.
std::optional<std::vector<FolderFile>> FilesInFolder(DosWorld& dos, const std::string& dosDirectory);

// The same, read in one pass over the folder, with the folder's host path and
// the host names of the program's own files in it (dos/own_files.h: of any run,
// files or folders), so that a caller that reads every folder of a board can
// clear those of gone runs without reading the folder again. The files' DOS
// names depend on every name of the folder and are not given yet: most callers
// find every file by its host name, and NameFolderFiles gives them when needed.
struct FolderReading {
  std::string hostFolder;
  std::vector<FolderFile> files;         // dosName empty until NameFolderFiles
  std::vector<std::string> ownFiles;     // in host-name order
  std::vector<std::string> names;        // every entry's host name, in host-name order
  std::vector<std::size_t> entryOfFile;  // per file, its place in names
  bool named = false;
};
std::optional<FolderReading> ReadFolder(DosWorld& dos, const std::string& dosDirectory);
// Gives the files of a reading their DOS names (once).
void NameFolderFiles(FolderReading& reading);
// Takes entries (host names) that are gone since the folder was read out of the
// reading, before it is named, as if the folder had been read without them.
void ForgetEntries(FolderReading& reading, const std::vector<std::string>& gone);
