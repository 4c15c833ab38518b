// Directory search: the entries of one host directory that match a DOS pattern
// and an attribute mask, with DOS names, attributes, packed date and time, size.
#include "dos/dos_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>

#include "dos/dos_drives.h"
#include "dos/dos_host.h"
#include "dos/dos_paths.h"
#include "dos/failure.h"

namespace {

// The 11 characters of an 8.3 name or pattern as DOS compares them: name part
// and extension padded with blanks, "*" filled up with "?".
std::string FcbForm(const std::string& text) {
  std::string base = text, extension;
  if (text != "." && text != "..") {
    std::size_t dot = text.find('.');
    if (dot != std::string::npos) {
      base = text.substr(0, dot);
      extension = text.substr(dot + 1);
    }
  }
  auto field = [](const std::string& part, std::size_t width) {
    std::string out;
    for (char c : part) {
      if (out.size() == width) break;
      if (c == '*') {
        out.append(width - out.size(), '?');
        break;
      }
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    out.append(width - out.size(), ' ');
    return out;
  };
  return field(base, 8) + field(extension, 3);
}

void PackDosTime(std::int64_t seconds, std::uint16_t& dosDate, std::uint16_t& dosTime) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!::localtime_r(&t, &local) || local.tm_year < 80) {
    dosDate = (1 << 5) | 1;  // 1.1.1980, the earliest DOS date
    dosTime = 0;
    return;
  }
  if (local.tm_year > 80 + 127) {
    dosDate = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
    dosTime = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  dosDate = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  dosTime = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

// The searched folder, open once so that every entry is looked up by its own
// name instead of by its whole path. Where it cannot be opened, the whole path is
// used, and so it is for one entry alone, which costs less than opening the folder.
enum class Lookups { kMany, kOne };
class SearchedFolder {
 public:
  explicit SearchedFolder(const std::string& hostDirectory, Lookups lookups = Lookups::kMany)
      : fd_(lookups == Lookups::kMany ? ::open(hostDirectory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1),
        directory_(hostDirectory) {}
  SearchedFolder(const SearchedFolder&) = delete;
  SearchedFolder& operator=(const SearchedFolder&) = delete;
  ~SearchedFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Fd() const { return fd_ >= 0 ? fd_ : AT_FDCWD; }
  std::string PathOf(const std::string& name) const { return fd_ >= 0 ? name : dos_host::Join(directory_, name); }

 private:
  int fd_;
  std::string directory_;
};

// One status read per entry; the read-only test reuses it.
bool MakeEntry(const SearchedFolder& folder, const std::string& hostName, const std::string& dosName, FoundEntry& out) {
  const std::string path = folder.PathOf(hostName);
  struct stat st {};
  if (::fstatat(folder.Fd(), path.c_str(), &st, 0) != 0) return false;
  out = FoundEntry{};
  out.name = dosName;
  if (S_ISDIR(st.st_mode))
    out.attribute = attr::kDirectory;
  else if (S_ISREG(st.st_mode))
    out.attribute = attr::kArchive;
  else
    return false;  // devices, pipes and sockets are not files to the program
  if (hostName[0] == '.' && hostName != "." && hostName != "..") out.attribute |= attr::kHidden;
  if (dos_host::IsReadOnlyEntry(folder.Fd(), path, st.st_mode)) out.attribute |= attr::kReadOnly;
  out.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  out.time = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  PackDosTime(st.st_mtim.tv_sec, out.dosDate, out.dosTime);
  return true;
}

// Ordinary files always; hidden, system and directory entries only when asked for.
bool PassesMask(int attribute, int mask) {
  return (attribute & (attr::kHidden | attr::kSystem | attr::kDirectory) & ~mask) == 0;
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool MatchesFcbPattern(const std::string& fcbPattern, const std::string& name) {
  std::string n = FcbForm(name);
  for (std::size_t i = 0; i < fcbPattern.size(); ++i)
    if (fcbPattern[i] != '?' && fcbPattern[i] != n[i]) return false;
  return true;
}

}  // namespace

bool MatchesDosPattern(const std::string& pattern, const std::string& name) {
  return MatchesFcbPattern(FcbForm(pattern), name);
}

const FoundEntry& DirectorySearch::Entry() const {
  static const FoundEntry kNone;
  return index_ < entries_.size() ? entries_[index_] : kNone;
}

// A plain 8.3 name in capital ASCII letters that the folder holds as it is: no
// other name of the folder folds to it before it, so it is its own DOS name and
// the folder need not be read (a big folder would cost more than the one status).
bool DirectorySearch::FindPlainName(const std::string& directory, const std::string& name, int attributeMask) {
  if (HasWildcard(name) || !dos_host::IsShortName(name)) return false;
  for (unsigned char c : name)
    if (c >= 0x80 || std::islower(c)) return false;
  SearchedFolder folder(directory, Lookups::kOne);
  FoundEntry entry;
  if (!MakeEntry(folder, name, name, entry)) return false;
  if (PassesMask(entry.attribute, attributeMask)) entries_.push_back(entry);
  return true;
}

bool DirectorySearch::First(DosWorld& dos, const std::string& pattern, int attributeMask, std::source_location where) {
  CallSite site(dos, where, "Durchsuchen", pattern);
  entries_.clear();
  index_ = 0;
  auto parsed = dos_host::ParseOrFail(dos, pattern);
  if (!parsed) return false;
  if (parsed->drive >= 0 && !DriveReady(dos, static_cast<char>('A' + parsed->drive))) {
    NoteFailureReason(dos, DriveNotReadyReason(dos, static_cast<char>('A' + parsed->drive)));
    Fail(dos, failure::kDriveNotReady);
    return false;
  }
  if (parsed->components.empty() || parsed->trailingSeparator) return false;
  std::string name = parsed->components.back();
  parsed->components.pop_back();
  bool atRoot = parsed->components.empty();
  std::string directory = dos_host::Resolve(dos, *parsed);

  if (FindPlainName(directory, name, attributeMask)) return !entries_.empty();

  int error = 0;
  auto listing = dos_host::ListDirectory(dos, directory, &error);
  if (error && error != ENOENT && error != ENOTDIR && error != EACCES) {
    dos_host::FailErrno(dos, error, directory);
    return false;
  }
  std::optional<std::string> literal;
  if (!HasWildcard(name)) {
    literal = dos_host::FindHostName(directory, name, listing);
    if (!literal) return false;
  }
  SearchedFolder folder(directory);
  if (!atRoot && (attributeMask & attr::kDirectory) && HasWildcard(name) && MatchesDosPattern(name, ".")) {
    for (const char* dots : {".", ".."}) {
      FoundEntry entry;
      if (MakeEntry(folder, dots, dots, entry)) entries_.push_back(entry);
    }
  }
  const std::string fcbPattern = FcbForm(name);
  for (const auto& item : listing) {
    if (literal ? item.hostName != *literal : !MatchesFcbPattern(fcbPattern, item.dosName)) continue;
    FoundEntry entry;
    if (MakeEntry(folder, item.hostName, item.dosName, entry) && PassesMask(entry.attribute, attributeMask))
      entries_.push_back(entry);
  }
  return !entries_.empty();
}

bool DirectorySearch::Next() {
  if (index_ + 1 >= entries_.size()) {
    index_ = entries_.size();
    return false;
  }
  ++index_;
  return true;
}

bool FileExists(DosWorld& dos, const std::string& name, std::source_location where) {
  CallSite site(dos, where, "Durchsuchen", name);
  DirectorySearch search;
  return search.First(dos, name, 0x27);
}

bool FileSurelyAbsent(DosWorld& dos, const std::string& name) {
  if (FileExists(dos, name)) return false;
  const auto host = HostPath(dos, name);
  struct stat st {};
  return host && ::lstat(host->c_str(), &st) != 0 && errno == ENOENT;
}

bool DirectoryExists(DosWorld& dos, const std::string& dosPath) {
  auto host = HostPath(dos, dosPath);
  struct stat st {};
  return host && ::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool OrdinaryFileExists(DosWorld& dos, const std::string& dosPath) {
  auto host = HostPath(dos, dosPath);
  struct stat st {};
  return host && ::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
