// The ordinary files of one folder as the host names them, with the DOS name a
// directory search shows for each: for comparing a file list with what is there.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct FolderFile {
  std::string hostName;  // CP437
  std::string dosName;   // 8.3 in capitals, or the short alias
};
// The ordinary files of a folder in host-name order (folders and other entries
// left out); nullopt when the folder does not exist or cannot be read. Reports nothing.
std::optional<std::vector<FolderFile>> FilesInFolder(const std::string& dosDirectory);
