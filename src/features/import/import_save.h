// Storing an imported file with its description (the commit of the import form).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dos/dos_copy.h"

struct DosWorld;

// Copies file into downloadDirectory and appends it with the description lines
// lines[1] to lines[n] (index 0 unused, as in the form value table) to the file
// list fileListPath. Returns 4 when stored, 2 when not.
// The import form's commit: an empty file name commits nothing, otherwise the
// file is saved with the form's description lines.
int CommitImport(DosWorld& dos, std::string& file, const std::string& downloadDirectory, const std::string& fileListPath,
                 int n);

// The save without questions: file copied into downloadDirectory with its date
// (asked about when askDate) and, once the copy is whole, its entry of the
// description lines lines[1] to lines[n] appended to the list. target is the
// copy's path; the result is CopyFile's (copy_result::kCopied when stored).
std::int16_t StoreImportedFile(DosWorld& dos, const std::string& file, const std::string& downloadDirectory,
                               const std::string& fileListPath, const std::vector<std::string>& lines, int n,
                               bool askDate, std::string& target);

// The copy of that save alone, without the list entry; with kLater the copy's
// folder is left for the caller to flush before the entry is written.
std::int16_t CopyImportedFile(DosWorld& dos, const std::string& file, const std::string& downloadDirectory, bool askDate,
                              std::string& target,
                              WholeFileCopy::FolderFlush flush = WholeFileCopy::FolderFlush::kNow);
// The file-list entry of that save: the name line, then a "+" line for every
// further description line that is not blank.
std::vector<std::string> ImportListEntry(const std::string& file, const std::vector<std::string>& lines, int n);

int SaveImport(DosWorld& dos, std::string& file, const std::string& downloadDirectory, const std::string& fileListPath,
               std::vector<std::string>& lines, int n);
