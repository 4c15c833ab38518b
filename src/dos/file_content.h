// The contents of a folder's files, for finding files that hold the same bytes: a
// hash of the first bytes or of the whole file, and a comparison byte by byte
// that settles what the hashes only suggest. The files are named as the folder
// listing gives them (FilesInFolder) in the folder's resolved host path
// (ResolvedHostFolder). Nothing is reported: a file that cannot be read gives
// nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dos/dos_folder_files.h"

// A 64-bit hash of the file's first limit bytes (all of them by default).
std::optional<std::uint64_t> ContentHash(const std::string& hostFolder, const FolderFile& file,
                                         std::uint64_t limit = UINT64_MAX);

// True when the two files hold the same bytes.
std::optional<bool> SameContent(const std::string& hostFolderA, const FolderFile& a, const std::string& hostFolderB,
                                const FolderFile& b);
