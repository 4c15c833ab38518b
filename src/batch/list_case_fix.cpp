#include "batch/list_case_fix.h"

#include "dos/dos_file.h"
#include "dos/dos_replacement.h"
#include "dos/failure.h"

namespace {

bool ReadWhole(DosWorld& dos, const std::string& path, std::string& bytes) {
  DosFile file;
  if (!file.Open(dos, path, DosFile::kRead)) return false;
  bytes.resize(file.Size());
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return true;
}

// Replaces the name at the start of each fixed line. Lines are counted as a list
// is read: a CR ends one (a LF after it belongs to it), a Ctrl-Z ends the text.
bool ReplaceNames(std::string& bytes, const std::vector<CaseFix>& fixes) {
  std::size_t next = 0;
  std::size_t start = 0;
  for (int line = 1; start <= bytes.size() && next < fixes.size(); ++line) {
    std::size_t end = bytes.find_first_of(std::string("\r\x1A", 2), start);
    if (end == std::string::npos) end = bytes.size();
    if (fixes[next].line == line) {
      const CaseFix& fix = fixes[next++];
      if (bytes.compare(start, fix.listed.size(), fix.listed) != 0) return false;
      bytes.replace(start, fix.listed.size(), fix.onDisk);
      end += fix.onDisk.size() - fix.listed.size();
    }
    if (end >= bytes.size() || bytes[end] == '\x1A') break;
    start = end + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return next == fixes.size();
}

}  // namespace

bool FixListCase(DosWorld& dos, const std::string& listPath, const std::vector<CaseFix>& fixes) {
  return WithFailureExpected(dos, [&] {
    std::string bytes;
    if (!ReadWhole(dos, listPath, bytes) || bytes.find('\0') != std::string::npos) return false;
    if (!ReplaceNames(bytes, fixes)) return false;
    ReplacementFile list;
    return list.Open(dos, listPath) && list.Write(bytes) && list.Commit();
  });
}
