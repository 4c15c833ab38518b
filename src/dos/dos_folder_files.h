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
  std::string dosName;   // 8.3 in capitals, or the short alias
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
