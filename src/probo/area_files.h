// The files of an area as its list names them, joined to what its download folder
// holds: each list entry with its description lines and, when the folder has it,
// the file (size, date, identity). The commands that report on the board read the
// areas through this, and the check matches list names to files by the same rule.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/dos_file_time.h"
#include "dos/dos_folder_files.h"
#include "probo/area_table.h"

struct DosWorld;

// One file line of a list and the continuation lines below it.
struct ListEntry {
  std::string name;                // the file line's name, as the list spells it
  std::vector<std::string> lines;  // the file line first, as read (zero bytes dropped)
  int line = 0;                    // the file line's number in the list, from 1
};

// The entries of a list in order; lines before the first file line belong to none,
// and lines holding only blanks are no description. False when the list cannot be
// read (reported under an expected failure).
bool ReadListEntries(DosWorld& dos, const std::string& listPath, std::vector<ListEntry>& entries);

// The first description line of an entry: the file line's text after the name.
std::string FirstDescription(const ListEntry& entry);
// Every description line of an entry: the first one, then each continuation line
// without its leading "+" (leading blanks stay, they are part of the layout).
std::vector<std::string> DescriptionLines(const ListEntry& entry);

// A folder's files by the three names a list line may use for them: the host
// names at once, their capitals and the DOS names only when a name is not found
// among them. Each is an open table of views of the names (twice as many places as
// files), so that nothing is copied or allocated per file.
struct FolderIndex {
  struct Table {
    std::vector<std::pair<std::string_view, std::size_t>> slots;  // empty name: a free place
  };
  const std::vector<FolderFile>& files;
  FolderReading* unnamed = nullptr;  // the reading of files, named when a DOS name is first needed
  Table exact;
  mutable std::string capitals;  // every host name in capitals, one after another
  mutable Table folded, dosNames;
  mutable bool further = false;  // folded and dosNames are made
};
FolderIndex IndexFolder(const std::vector<FolderFile>& files);
// The same for the files of a reading, which get their DOS names only when a
// name is not found among the host names (NameFolderFiles).
FolderIndex IndexFolder(FolderReading& reading);

enum class ListedMatch { kNone, kExact, kOtherCase, kAlias };
// Which file a listed name stands for: the host name, the same ignoring case, or
// the short alias of a long name (the first file in host-name order that fits).
ListedMatch FindListed(const FolderIndex& index, std::string_view name, std::size_t& at);

// An area of the table with its list read and its folder's files found.
struct AreaContents {
  enum class State {
    kRead,            // list and folder read (a missing list counts as empty)
    kNoPaths,         // the record names no list or no folder, or one that cannot be used
    kListUnreadable,  // the list is there but cannot be read
  };
  int number = 0;
  std::string name;  // cleaned, CP437
  unsigned group = 0;
  std::string listPath;
  std::string folder;  // ends in "\"
  State state = State::kRead;
  bool folderMissing = false;
  std::vector<ListEntry> entries;
  std::vector<FolderFile> files;  // their DOS names only when a list name needed them
  // Per entry, the index of its file in files; nullopt when the folder lacks it.
  std::vector<std::optional<std::size_t>> fileOf;

  const FolderFile* FileOf(std::size_t entry) const { return fileOf[entry] ? &files[*fileOf[entry]] : nullptr; }
};

// What an area holds, by its list: the entries, those whose file is missing, and
// the bytes and the newest date of the files that are there.
struct AreaFigures {
  std::size_t files = 0;
  std::size_t missing = 0;
  std::uint64_t bytes = 0;
  std::optional<DosFileTime> newest;
};
AreaFigures FiguresOf(const AreaContents& area);

// Reads area number of the table: its list and its folder. Reports nothing.
AreaContents ReadAreaContents(DosWorld& dos, const AreaRecord& record, int number);

// An empty slot of the table: no name and no list.
bool IsEmptySlot(const AreaRecord& record);
