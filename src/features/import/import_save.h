// Storing an imported file with its description (the commit of the import form).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dos/dos_copy.h"
#include "features/areas/copy_file.h"
#include "probo/operation_journal.h"

struct DosWorld;

// The import form's commit: an empty file name commits nothing, otherwise the
// file is saved with the description lines lines[1] to lines[n] (index 0 unused,
// as in the form's values) as SaveImport does.
int CommitImport(DosWorld& dos, std::string& file, const std::string& downloadDirectory,
                 const std::string& fileListPath, std::vector<std::string>& lines, int n);

// The save without questions: file copied into downloadDirectory with its date
// (asked about when askDate) and, once the copy is whole, its entry of the
// description lines lines[1] to lines[n] appended to the list. target is the
// copy's path; the result is CopyFile's (copy_result::kCopied when stored), or
// kCopyFailed when the copy could not be made (a full disk, say) and kListFailed
// when the list could not take the entry (the copy is removed again); the
// failure's detail then tells why. The import is an operation of the run's
// journal (begun by the caller): the copy is noted there before it takes its name.
std::int16_t StoreImportedFile(DosWorld& dos, const std::string& file, const std::string& downloadDirectory,
                               const std::string& fileListPath, const std::vector<std::string>& lines, int n,
                               bool askDate, std::string& target, const JournalOperation& operation = {});

// The path of the copy that save makes of file in downloadDirectory.
std::string ImportedCopyPath(const std::string& file, const std::string& downloadDirectory);
// The copy of that save alone, without the list entry; with kLater the copy's
// folder is left for the caller to flush before the entry is written.
// note is told the private copy before it takes its name (see CopyFile).
std::int16_t CopyImportedFile(DosWorld& dos, const std::string& file, const std::string& downloadDirectory,
                              bool askDate, std::string& target,
                              WholeFileCopy::FolderFlush flush = WholeFileCopy::FolderFlush::kNow,
                              const CopyNote& note = {});
// The journal's record of that import: the copy (the private file that takes
// target's name) of file into the list's area, with the entry's lines; the
// source goes once listed when sourceGoes.
ImportStep ImportRecord(DosWorld& dos, const std::string& file, const std::string& target, const FileIdentity& copy,
                        const std::string& fileListPath, const std::vector<std::string>& entry, bool sourceGoes);
// The file-list entry of that save: the name line, then a "+" line for every
// further description line that is not blank.
std::vector<std::string> ImportListEntry(const std::string& file, const std::vector<std::string>& lines, int n);

// Copies file into downloadDirectory and appends it with the description lines
// lines[1] to lines[n] to the file list fileListPath, with the questions and
// notices of the import; the lines are emptied once stored and file becomes the
// copy. Returns kFormCommitted when stored, kFormTabOrNotStored when not.
int SaveImport(DosWorld& dos, std::string& file, const std::string& downloadDirectory, const std::string& fileListPath,
               std::vector<std::string>& lines, int n);
