// The two lists of the drive browser and the list routine that shows them.
// Lists are numbered from 1 in the routines' arguments; entry i is list[i - 1].
// Private to features/import/.
#pragma once

#include <string>
#include <vector>

#include "dos/dos_search.h"
#include "screen/pulldown.h"

struct DosWorld;

// Fills the directory list (drive entries, the parent entry "..", directory
// entries) and the file list (unsorted) for the directory path with the file mask,
// and returns their sizes in the counts. path gets its final "\" here.
// The lists have no upper limit.
void ReadDirectory(DosWorld& dos, std::string& path, const std::string& mask, std::vector<std::string>& directoryList,
                   std::vector<std::string>& fileList, int& directoryCount, int& fileCount);

// Columns 14 to 40 of a file entry: size right-aligned in 10, two blanks,
// DD.MM.YY, two blanks, HH:MM (from the packed DOS date and time words).
std::string FormatFileEntry(const FoundEntry& entry);

// Sorts entries 1 to count ascending, byte by byte.
void SortEntries(std::vector<std::string>& list, int count);

// The highest drive number the drive probe examines: the last number greater than 0
// in the drive limit file text (numbers one per line or separated by commas), else 12.
int DriveLimitOf(const std::string& text);

enum class PickVariant { kFileList, kDirectoryList };

// Where one of the browser's lists lies: rows top to bottom, the column of its
// first blank and the width of its entries (a blank each side), and its colours.
struct PickListPlace {
  int top = 0;
  int bottom = 0;
  int column = 0;
  int width = 0;
  ColourPair normal{0, 7};
  ColourPair bar{14, 7};
};

// How the list was left: Return, Esc, Tab, and in the file list Shift-F8 (show the
// picture) and Shift-F9 (renew the date).
enum class PickEnd { kChosen, kEscape, kTab, kShowPicture, kRenewDate };
struct PickedEntry {
  std::string entry;  // the entry under the bar; "" after Esc and Tab
  PickEnd end = PickEnd::kEscape;
};

// The scrolling list: count entries (entries beyond the list are empty lines; the
// browser passes at least as many as there are rows), moved and searched as the
// other lists are.
PickedEntry PickEntry(const std::vector<std::string>& list, int count, const PickListPlace& place, PickVariant variant);
