// Operations on a folder as a whole: the write test that touches none of its
// files, and the flush that puts the names made in it on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>

struct DosWorld;

// The write test of a folder: a fresh file of the program's own is created in it
// and removed again, so no file that is there is ever touched. A folder that
// cannot take it fails as creating a file there would.
bool ProbeWritable(DosWorld& dos, const std::string& dosDirectory,
                   std::source_location where = std::source_location::current());
// Flushes the folder that holds dosPath, so that the names made in it are on disk.
bool FlushFolderOf(DosWorld& dos, const std::string& dosPath,
                   std::source_location where = std::source_location::current());
// The bytes that may still be written on the file system that holds dosPath (a
// folder or a file); nullopt when it cannot be asked. Reports nothing.
std::optional<std::uint64_t> FreeSpaceOf(DosWorld& dos, const std::string& dosPath);
