// File lists (file.bbs) and the editor's work copy files.tmp: one 161-byte record
// per line, 160 characters of text and a one-byte mark.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_records.h"

struct DosWorld;

inline constexpr std::size_t kListLineWidth = 160;
inline constexpr std::size_t kWorkRecordLength = 161;
inline constexpr std::int64_t kMinimumWorkRecords = 19;

namespace mark {
inline constexpr char kNone = '\0';
inline constexpr char kMove = '*';
inline constexpr char kDelete = '#';
inline constexpr char kKept = ' ';  // was to be moved, stays in this area
inline constexpr char kMoved = '!';
}  // namespace mark

struct ListRecord {
  std::string text = std::string(kListLineWidth, ' ');
  char mark = mark::kNone;
};

// The DOS path of the work copy in the program's private work folder.
std::string WorkCopyFile(DosWorld& dos);

// How far the index of a list has come: it is read block by block, as far as the
// lines asked for, and whole once the record count is asked for. It holds no
// place per line: for every chunk of the list the count of line ends before it,
// so that a line is found by reading at most one chunk from there.
struct LineIndex {
  std::vector<std::uint64_t> endsBefore;  // line ends (CRs) before each chunk of kLineIndexChunk bytes
  std::uint64_t ends = 0;                 // line ends in the text indexed so far
  std::uint64_t readTo = 0;               // the bytes of the list indexed so far
  std::uint64_t next = 0;                 // where the line after the last CR begins
  bool lineFeedDue = false;               // the last block ended with a CR
  bool textSinceNext = false;             // a byte other than zero since next
  bool whole = false;                     // the whole text is indexed
  std::uint64_t textEnd = 0;              // where the text ends (a Ctrl-Z or the end), once whole
  std::uint64_t lines = 0;                // the count of lines, once whole
};
inline constexpr std::size_t kLineIndexChunk = 16 * 1024;

// A list as the view shows and marks it: the list stays open and the index tells
// where each line begins, so that nothing is copied to be looked at; a page reads
// its lines from the open file. The records are the work copy's: one per line, a
// blank one after the last line, at least 19, each with a mark.
struct ListLines {
  DosFile file;  // the version of the list that is shown
  LineIndex index;
  std::map<std::int64_t, char> marks;  // the records given a mark, by number
  // The bytes last read from the file, for lines read one after another.
  std::string window;
  std::uint64_t windowStart = 0;
  // The line found last and where it begins: the next one is found from there.
  std::uint64_t lastLine = 0;
  std::uint64_t lastStart = 0;
};
// Opens the list; nothing is read yet.
ListLines ReadListLines(DosWorld& dos, const std::string& listPath);
// The count of records; indexes the whole list.
std::int64_t RecordCount(ListLines& lines);
// Record n (from 1): the line's first 160 characters (zero bytes dropped) padded
// with blanks, and its mark.
ListRecord RecordOf(ListLines& lines, std::int64_t n);
// The mark of record n (within the count).
char& MarkOf(ListLines& lines, std::int64_t n);
// Writes the work copy afresh from the records (over a leftover copy) and
// returns the count of records written.
std::int64_t WriteWorkCopy(DosWorld& dos, ListLines& lines);

// Builds the work copy afresh from the list; returns the record count.
std::int64_t LoadWorkCopy(DosWorld& dos, const std::string& listPath);
// Deletes the work copy when it exists.
void DeleteWorkCopy(DosWorld& dos);
// Empties the work copy when it exists, at the end of a pass: its space goes,
// its file stays for the next copy (the run's end removes it with the work folder).
void EmptyWorkCopy(DosWorld& dos);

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

// A list's text as an editor of this host may have left it, with every line
// end a reader of the list sees as one: a line feed that follows no carriage
// return (which the readers would take as part of the line) becomes CR LF.
// Everything from a Ctrl-Z on stays as it is.
std::string WithListLineEnds(const std::string& text);

// How a rewrite of a list ended.
enum class ListWrite {
  kWritten,
  kFailed,   // a file operation failed (under an expected failure); the list is as it was
  kChanged,  // the list no longer holds the lines the work copy was made from; left alone
  kLinked,   // it has a second name (a hard link) that a new version would part from; left alone
};

// True when the record is what the work copy holds for this line of the list.
bool RecordShowsLine(const ListRecord& record, const std::string& text);

// Whether the list can be replaced now: it is an ordinary file with one name, and
// a new version can be made beside it (its folder takes one, the list is not
// read-only). kWritten when it can; kLinked, or kFailed (a failure reported
// under the caller's expectation) when not. Nothing is changed.
ListWrite CheckListReplaceable(DosWorld& dos, const std::string& listPath);
// False, with a failure (access denied, "a second name"), for a list that has
// a second name: every new version would leave that name with the old one.
bool RefuseLinkedList(DosWorld& dos, const std::string& listPath);

// Replaces the list by its lines whose records keep accepts, in order. Every line
// written is carried byte for byte as it lies in the file (its line end, zero bytes
// and characters beyond 160 included), and so is everything from a Ctrl-Z on; lines
// that hold nothing but blanks are dropped, but where a kept line ending in a lone
// CR would then take the line feed that starts the next kept line, an empty line
// stays between them (the blank one as it was, or CR LF). A line the work copy
// shows blank but that has text now (added by someone else since) is kept. The new
// list is written beside the old one and renamed over it, and only while the old
// one is still the version read: a list changed meanwhile is read again, and lines
// appended at the last moment are carried over (ReplacementFile). A list with a
// second name is left alone (kLinked).
ListWrite RewriteList(DosWorld& dos, const std::string& listPath, const std::function<bool(const ListRecord&)>& keep);

// The whole lines behind the work copy's records marked markByte, by record number:
// as read (zero bytes dropped) and not cut. False when the list cannot be read or no
// longer holds the lines the work copy was made from.
bool ReadMarkedLines(DosWorld& dos, const std::string& listPath, RecordFile& workCopy, char markByte,
                     std::map<std::int64_t, std::string>& lines);

// Where an append put its bytes, so that they can be taken out again.
struct ListAddition {
  std::uint64_t offset = 0;
  std::string bytes;
};

// Adds lines at the end of the list's text (created when missing), all or none,
// through a new file: before a Ctrl-Z, which stays with everything behind it, and
// after a line end of its own (one is added when the last line has none; zero bytes
// are not lines). Every old byte is kept. A list changed meanwhile is read again.
bool AppendListLines(DosWorld& dos, const std::string& listPath, const std::vector<std::string>& texts,
                     ListAddition* addition = nullptr);
bool AppendListLine(DosWorld& dos, const std::string& listPath, const std::string& text);
// The same for lines written exactly as given, each ended by CR LF.
bool AppendListText(DosWorld& dos, const std::string& listPath, const std::vector<std::string>& lines,
                    ListAddition* addition = nullptr);
// Takes an append's bytes out of the list again; false (the list left alone) when
// they are no longer where the append put them.
bool TakeBackListText(DosWorld& dos, const std::string& listPath, const ListAddition& addition);

// The text an append of these lines adds: each ended by CR LF.
std::string ListText(const std::vector<std::string>& lines);
// Whether a line of the list (zero bytes dropped, up to a Ctrl-Z) is text;
// readable false when the list is there but cannot be read (a missing list
// holds nothing).
bool ListHoldsLine(DosWorld& dos, const std::string& listPath, const std::string& text, bool& readable);
// Whether the list's text holds entry (ListText of its lines) from the start of a line.
bool ListHoldsEntry(DosWorld& dos, const std::string& listPath, const std::string& entry, bool& readable);
// Takes the last place where the list's text holds entry out of it; true when
// it is not there (any more). A list changed meanwhile is read again.
bool TakeOutListEntry(DosWorld& dos, const std::string& listPath, const std::string& entry);
