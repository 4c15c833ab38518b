// File lists (file.bbs) and the editor's work copy files.tmp: one 161-byte record
// per line, 160 characters of text and a one-byte mark.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos_fs.h"

inline constexpr std::size_t kListLineWidth = 160;
inline constexpr std::size_t kWorkRecordLength = 161;
inline constexpr std::int64_t kMinimumWorkRecords = 19;

namespace mark {
inline constexpr char kNone = '\0';
inline constexpr char kMove = '*';
inline constexpr char kDelete = '#';
inline constexpr char kKept = ' ';   // was to be moved, stays in this area
inline constexpr char kMoved = '!';
}  // namespace mark

struct ListRecord {
  std::string text = std::string(kListLineWidth, ' ');
  char mark = mark::kNone;
};

// The DOS path of the work copy in the program's private work folder.
std::string WorkCopyFile();

// Builds the work copy afresh from the list (a leftover copy is deleted first):
// one record per line, a blank record after the last line, at least 19 records.
// Returns the record count.
std::int64_t LoadWorkCopy(const std::string& listPath);
// Deletes the work copy when it exists.
void DeleteWorkCopy();

ListRecord ReadListRecord(RecordFile& workCopy, std::int64_t n);
bool WriteListRecord(RecordFile& workCopy, std::int64_t n, const ListRecord& record);

// A line whose first character is neither a blank nor "+".
bool IsFileLine(const std::string& text);
// The characters of a file line before its first blank.
std::string FileNameOf(const std::string& text);
// A name from a list that denotes exactly one file of the download directory:
// not empty, no "\", "/", ":" or wildcard, not "." or "..".
bool IsListFileName(const std::string& name);

// The line-writing rule: the text without trailing blanks; empty means "not written".
std::string ListLineOf(const std::string& text);

// Replaces the list by the work copy's lines (in record order) that keep accepts.
// The new list is written beside the old one and renamed over it, so the old list
// stays whole when anything fails. False when a write failed (expected failure).
bool RewriteList(const std::string& listPath, const std::function<bool(const ListRecord&)>& keep);

// Adds lines at the end of the list (created when missing), all or none: the list
// is rewritten through a new file. The old text is kept up to its first Ctrl-Z,
// and a last line without a line end gets one first.
bool AppendListLines(const std::string& listPath, const std::vector<std::string>& texts);
bool AppendListLine(const std::string& listPath, const std::string& text);
// The same for lines written exactly as given, each ended by CR LF.
bool AppendListText(const std::string& listPath, const std::vector<std::string>& lines);
