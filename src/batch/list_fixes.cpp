#include "batch/list_fixes.h"

#include <algorithm>

#include "dos/dos_file.h"
#include "dos/dos_identity.h"
#include "dos/dos_replacement.h"
#include "dos/failure.h"
#include "probo/file_list.h"

namespace {

bool ReadWhole(DosWorld& dos, const std::string& path, std::string& bytes, FileIdentity& identity) {
  DosFile file;
  if (!file.Open(dos, path, DosFile::kRead)) return false;
  identity = file.Identity();
  bytes.resize(file.Size());
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return true;
}

// Every LF of the text (before a Ctrl-Z) without a CR before it gets one.
void MakeLineEndsCrLf(std::string& bytes) {
  const std::size_t end = std::min(bytes.find('\x1A'), bytes.size());
  std::string fixed;
  fixed.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < end; ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) fixed += '\r';
    fixed += bytes[i];
  }
  fixed.append(bytes, end, std::string::npos);
  bytes = std::move(fixed);
}

// Replaces the name at the start of each fixed line. Lines are counted as check
// reads them: a CR ends one (a LF after it belongs to it), so does a LF alone, and
// a Ctrl-Z ends the text.
bool ReplaceNames(std::string& bytes, const std::vector<CaseFix>& fixes) {
  std::size_t next = 0;
  std::size_t start = 0;
  for (int line = 1; start <= bytes.size() && next < fixes.size(); ++line) {
    std::size_t end = bytes.find_first_of(std::string("\r\n\x1A", 3), start);
    if (end == std::string::npos) end = bytes.size();
    if (fixes[next].line == line) {
      const CaseFix& fix = fixes[next++];
      if (bytes.compare(start, fix.listed.size(), fix.listed) != 0) return false;
      bytes.replace(start, fix.listed.size(), fix.onDisk);
      end += fix.onDisk.size() - fix.listed.size();
    }
    if (end >= bytes.size() || bytes[end] == '\x1A') break;
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return next == fixes.size();
}

}  // namespace

ListFixResult FixList(DosWorld& dos, const std::string& listPath, const ListFixes& fixes) {
  constexpr int kReadings = 5;  // readings of a list that others keep changing
  bool changed = false;
  const bool written = WithFailureExpected(dos, [&] {
    if (!RefuseLinkedList(dos, listPath)) return false;
    // The new version replaces only the version read (lines appended at the last
    // moment are carried over); a list that others changed meanwhile is read again.
    for (int reading = 1; reading <= kReadings; ++reading) {
      std::string bytes;
      FileIdentity identity;
      if (!ReadWhole(dos, listPath, bytes, identity)) return false;
      // A zero byte is dropped when a list is read: the lines would not be the ones checked.
      if (bytes.find('\0') != std::string::npos) return !(changed = true);
      const std::string before = bytes;
      if (fixes.lineEnds) MakeLineEndsCrLf(bytes);
      if (!ReplaceNames(bytes, fixes.cases) || bytes == before) return !(changed = true);
      ReplacementFile list;
      if (!list.Open(dos, listPath)) return false;
      list.KeepUnchangedSince(identity);
      if (!list.Write(bytes)) return false;
      if (list.Commit()) return true;
      if (!list.Changed()) return false;
    }
    return !(changed = true);
  });
  if (changed) return ListFixResult::kChanged;
  return written ? ListFixResult::kFixed : ListFixResult::kFailed;
}
