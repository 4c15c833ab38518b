// The contents of a folder's files, for finding files that hold the same bytes: a
// hash of the first bytes or of the whole file, and a comparison byte by byte
// that settles what the hashes only suggest. A folder is opened once for all the
// files read from it; the files are named as the folder listing gives them
// (FilesInFolder), the folder by its resolved host path (ResolvedHostFolder).
// Nothing is reported: a file that cannot be read gives nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dos/dos_folder_files.h"

class FolderContents {
 public:
  explicit FolderContents(const std::string& hostFolder);
  ~FolderContents();
  FolderContents(const FolderContents&) = delete;
  FolderContents& operator=(const FolderContents&) = delete;

  // A 64-bit hash of the file's first limit bytes (all of them by default).
  std::optional<std::uint64_t> Hash(const FolderFile& file, std::uint64_t limit = UINT64_MAX) const;
  // The file opened for reading; -1 when it cannot be.
  int Open(const FolderFile& file) const;

 private:
  int fd_ = -1;
};

// True when the two files hold the same bytes.
std::optional<bool> SameContent(const FolderContents& folderA, const FolderFile& a, const FolderContents& folderB,
                                const FolderFile& b);
