// The two lists of the drive browser and the list routine that shows them.
// Lists are numbered from 1 in the routines' arguments; entry i is list[i - 1].
#pragma once

#include <string>
#include <vector>

#include "dos/dos_search.h"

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

// The scrolling list: count entries (entries beyond the list are empty lines; the
// browser passes at least as many as there are rows) in rows top to bottom at
// column, width characters each, moved and searched as the other lists are.
// Returns the chosen entry or "" and sets State.LastListKey (list_key kEscape,
// kTab, and in the file list kShiftF8 and kShiftF9).
std::string PickEntry(const std::vector<std::string>& list, int count, int top, int bottom, int column,
                      int width, int foreground, int background, int barForeground, int barBackground,
                      PickVariant variant);
