// Directory search as DOS does it: the entries of one folder that match a
// pattern with * and ? and an attribute mask, under their DOS names, with their
// attributes, packed date and time and size; and the existence tests built on it.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "dos/dos_file_time.h"

struct DosWorld;

namespace attr {
inline constexpr int kReadOnly = 0x01;
inline constexpr int kHidden = 0x02;
inline constexpr int kSystem = 0x04;
inline constexpr int kVolume = 0x08;
inline constexpr int kDirectory = 0x10;
inline constexpr int kArchive = 0x20;
}  // namespace attr

struct FoundEntry {
  std::string name;  // 8.3 name in capitals, or the short alias
  int attribute = 0;
  std::uint16_t dosTime = 0;  // packed DOS time word of the modification time
  std::uint16_t dosDate = 0;  // packed DOS date word
  std::uint64_t size = 0;
  DosFileTime time;
};

// Find first / find next over one pattern (a DOS path whose last component may hold
// * and ?). The attribute mask follows DOS: ordinary files are always returned;
// hidden, system and directory entries only when their bit is in the mask
// (0x27 finds hidden, system and read-only files; 0x10 adds directories).
// "." and ".." are returned for a directory that is not a root when 0x10 is given.
class DirectorySearch {
 public:
  // false: nothing found
  bool First(DosWorld& dos, const std::string& pattern, int attributeMask,
             std::source_location where = std::source_location::current());
  bool Next();
  // The entry found last; an empty entry when the search found nothing (more).
  const FoundEntry& Entry() const;

 private:
  // true when name is one that needs no listing; entries_ then holds what it found.
  bool FindPlainName(const std::string& directory, const std::string& name, int attributeMask);
  std::vector<FoundEntry> entries_;
  std::size_t index_ = 0;
};

// DOS wildcard matching of one 8.3 name against a pattern such as *.*, ????????.???, FILE?.BBS.
bool MatchesDosPattern(const std::string& pattern, const std::string& name);

// True when a directory search for name (wildcards allowed, attributes 0x27) finds an entry.
bool FileExists(DosWorld& dos, const std::string& name, std::source_location where = std::source_location::current());
// True when no search finds the file and the host has nothing under its name
// either (a folder that cannot be read hides a file from the search).
bool FileSurelyAbsent(DosWorld& dos, const std::string& name);
bool DirectoryExists(DosWorld& dos, const std::string& dosPath);
// True when the path (no wildcards) names an ordinary file. Reports nothing: a
// quick yes for a file that is usually there, where FileExists would list its folder.
bool OrdinaryFileExists(DosWorld& dos, const std::string& dosPath);
