// Looking for an entry or a line in a file list, and taking an entry out again,
// for an operation that a later start finishes or undoes.
#include <algorithm>

#include "dos/dos_file.h"
#include "dos/dos_identity.h"
#include "dos/dos_lines.h"
#include "dos/dos_replacement.h"
#include "dos/dos_search.h"
#include "dos/failure.h"
#include "probo/file_list.h"

namespace {

constexpr int kReadings = 5;  // readings of a list that others keep changing

// The list's bytes and the version read; false when it cannot be read. A
// missing list reads as empty.
bool ReadList(DosWorld& dos, const std::string& listPath, std::string& bytes, FileIdentity& version) {
  bytes.clear();
  version = {};
  if (FileSurelyAbsent(dos, listPath)) return true;
  DosFile list;
  if (!list.Open(dos, listPath, DosFile::kRead)) return false;
  version = list.Identity();
  bytes.resize(list.Size());
  bytes.resize(list.ReadAt(0, bytes.data(), bytes.size()));
  return true;
}

// Where the last copy of entry starts at the start of a line of the text (before
// a Ctrl-Z); npos when there is none.
std::size_t LastEntryAt(const std::string& bytes, const std::string& entry) {
  if (entry.empty()) return std::string::npos;
  const std::size_t textEnd = std::min(bytes.find('\x1a'), bytes.size());
  for (std::size_t at = bytes.rfind(entry, textEnd); at != std::string::npos; at = bytes.rfind(entry, at - 1)) {
    if (at + entry.size() <= textEnd && (at == 0 || bytes[at - 1] == '\n' || bytes[at - 1] == '\r')) return at;
    if (at == 0) break;
  }
  return std::string::npos;
}

}  // namespace

std::string ListText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

bool ListHoldsLine(DosWorld& dos, const std::string& listPath, const std::string& text, bool& readable) {
  readable = true;
  if (FileSurelyAbsent(dos, listPath)) return false;
  LineReader list;
  if (!list.Open(dos, listPath)) {
    readable = false;
    return false;
  }
  std::string line;
  while (list.Next(line))
    if (line == text) return true;
  return false;
}

bool ListHoldsEntry(DosWorld& dos, const std::string& listPath, const std::string& entry, bool& readable) {
  std::string bytes;
  FileIdentity version;
  readable = ReadList(dos, listPath, bytes, version);
  return readable && LastEntryAt(bytes, entry) != std::string::npos;
}

bool TakeOutListEntry(DosWorld& dos, const std::string& listPath, const std::string& entry) {
  if (!RefuseLinkedList(dos, listPath)) return false;
  for (int reading = 1; reading <= kReadings; ++reading) {
    std::string bytes;
    FileIdentity version;
    if (!ReadList(dos, listPath, bytes, version)) return false;
    const std::size_t at = LastEntryAt(bytes, entry);
    if (at == std::string::npos) return true;
    bytes.erase(at, entry.size());
    ReplacementFile list;
    if (!list.Open(dos, listPath)) return false;
    list.KeepUnchangedSince(version);
    if (!list.Write(bytes)) return false;
    if (list.Commit()) return true;
    if (!list.Changed()) return false;
  }
  return false;
}
