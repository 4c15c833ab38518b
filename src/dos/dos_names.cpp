// Names: DOS components to host names and back. A host name that is a valid 8.3
// name is listed in capitals; every other one gets a short alias: up to six
// letters of its name, "~", a number and up to three letters of its extension
// (LONGFI~1.TXT). The names of a directory are taken in host-name order and the
// numbers counted up from 1 past every name already taken, so an alias always
// leads back to the same file while the directory stays as it is.
#include "dos/dos_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dos/cp437.h"
#include "dos/dos_host.h"
#include "dos/dos_text.h"
#include "dos/dos_world.h"
#include "dos/failure.h"

namespace {

// The bytes a DOS name may hold: above the blank, not DEL, and none of the
// separators and wildcards.
constexpr std::array<bool, 256> kNameBytes = [] {
  std::array<bool, 256> bytes{};
  for (int c = 0x21; c < 256; ++c) bytes[static_cast<std::size_t>(c)] = c != 0x7F;
  for (unsigned char c : std::string_view("\"*+,/:;<=>?[\\]|.")) bytes[c] = false;
  return bytes;
}();

bool IsNameByte(unsigned char c) { return kNameBytes[c]; }

bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

char CapitalAscii(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

std::string FoldAscii(const std::string& text) { return UpperAscii(text); }

// Capitals as DOS makes them in CP437 names: a-z and the accented small letters
// that have a capital in the code page (ü, é, ä, å, ç, æ, ö, ñ).
std::string FoldDos(const std::string& cp437Text) {
  std::string folded = FoldAscii(cp437Text);
  for (char& c : folded) {
    switch (static_cast<unsigned char>(c)) {
      case 0x81: c = static_cast<char>(0x9A); break;
      case 0x82: c = static_cast<char>(0x90); break;
      case 0x84: c = static_cast<char>(0x8E); break;
      case 0x86: c = static_cast<char>(0x8F); break;
      case 0x87: c = static_cast<char>(0x80); break;
      case 0x91: c = static_cast<char>(0x92); break;
      case 0x94: c = static_cast<char>(0x99); break;
      case 0xA4: c = static_cast<char>(0xA5); break;
      default: break;
    }
  }
  return folded;
}

// The first letters (at most limit) of a name in CP437 for an alias: invalid or
// unknown characters become "_", blanks and dots are dropped, small letters
// become capitals.
std::string AliasLetters(std::string_view utf8, std::size_t limit) {
  std::string out;
  std::size_t pos = 0;
  bool accented = false;
  while (pos < utf8.size() && out.size() < limit) {
    const unsigned char b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      ++pos;
      if (b != ' ' && b != '.') out += IsNameByte(b) ? CapitalAscii(b) : '_';
      continue;
    }
    const char32_t c = cp437::DecodeUtf8(utf8, pos);
    const auto byte = cp437::FromUnicode(c);
    out += byte && IsNameByte(*byte) ? static_cast<char>(*byte) : '_';
    accented = true;
  }
  return accented ? FoldDos(out) : out;
}

// The names a directory listing has handed out so far, and for every alias stem
// (the first six letters and the extension) the next number worth trying: names
// are only ever added, so every number below it is taken already, and a folder
// of names with one prefix costs one look-up per name instead of one per name
// taken before it.
// The names taken: views of the entries' DOS names, in an open table of twice
// their count, so that taking a name costs no allocation.
class TakenNames {
 public:
  explicit TakenNames(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count + 2) size *= 2;
    slots_.resize(size);
  }
  bool Holds(std::string_view name) const { return !slots_[SlotOf(name)].empty(); }
  // name must stay where it is while the table is used.
  void Take(std::string_view name) { slots_[SlotOf(name)] = name; }

 private:
  std::size_t SlotOf(std::string_view name) const {
    std::size_t slot = std::hash<std::string_view>{}(name) & (slots_.size() - 1);
    while (!slots_[slot].empty() && slots_[slot] != name) slot = (slot + 1) & (slots_.size() - 1);
    return slot;
  }
  std::vector<std::string_view> slots_;
};

struct AliasNumbers {
  explicit AliasNumbers(std::size_t count) : taken(count) {}
  TakenNames taken;
  std::unordered_map<std::string, int> nextNumber;
};

// The alias of a long name, as the entry's DOS name; it is then taken.
void MakeAlias(NamedEntry& entry, AliasNumbers& numbers) {
  const std::string& hostName = entry.hostName;
  std::string_view name(hostName);
  name.remove_prefix(std::min(name.find_first_not_of('.'), name.size()));
  const std::size_t dot = name.rfind('.');
  // An alias holds at most six letters of the name (a "~" and a digit follow)
  // and three of the extension.
  std::string base = AliasLetters(dot == std::string::npos ? name : name.substr(0, dot), 6);
  const std::string extension = dot == std::string::npos ? "" : AliasLetters(name.substr(dot + 1), 3);
  if (base.empty()) base = "_";
  // Dots never occur in alias letters, so the stem key is unambiguous.
  int& number = numbers.nextNumber.try_emplace(base + "." + extension, 1).first->second;
  std::string alias;
  for (;; ++number) {
    char tail[16];
    tail[0] = '~';
    const std::size_t length = static_cast<std::size_t>(std::to_chars(tail + 1, tail + sizeof tail, number).ptr - tail);
    alias.assign(base, 0, 8 - std::min<std::size_t>(length, 8));
    alias.append(tail, length);
    if (!extension.empty()) alias.append(".").append(extension);
    if (!numbers.taken.Holds(alias)) {
      ++number;
      entry.dosName = std::move(alias);
      numbers.taken.Take(entry.dosName);
      return;
    }
  }
}

// The host names of a directory (not "." or ".."), unsorted; empty when it cannot
// be read (errno in error).
std::vector<std::string> HostNamesIn(const std::string& hostDirectory, int* error) {
  std::vector<std::string> names;
  const int failed =
      dos_host::ForEachEntry(hostDirectory, [&names](int, const char* name) { names.emplace_back(name); });
  if (error) *error = failed;
  return names;
}

// The names in host-name order with their DOS names: valid 8.3 names in
// capitals (the first of several that fold alike), aliases for the rest.
std::vector<NamedEntry> WithDosNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::vector<NamedEntry> entries;
  entries.reserve(names.size());
  for (auto& name : names) entries.push_back({std::move(name), ""});
  AliasNumbers numbers(entries.size());
  for (auto& entry : entries) {
    if (!dos_host::IsShortName(entry.hostName)) continue;
    std::string capitals;
    if (IsAscii(entry.hostName)) {
      capitals = entry.hostName;
      for (char& c : capitals) c = CapitalAscii(static_cast<unsigned char>(c));
    } else {
      capitals = FoldDos(*cp437::FromUtf8(entry.hostName));
    }
    if (numbers.taken.Holds(capitals)) continue;
    entry.dosName = std::move(capitals);
    numbers.taken.Take(entry.dosName);
  }
  for (auto& entry : entries)
    if (entry.dosName.empty()) MakeAlias(entry, numbers);
  return entries;
}

// The DOS names of a folder, reused from the last few folders read while the
// folder holds exactly the same names (name_cache.h).
constexpr std::size_t kNamedFoldersKept = 4;

std::vector<NamedEntry> WithDosNamesReused(NameCache& cache, const std::string& directory,
                                           std::vector<std::string> names) {
  std::vector<NamedFolder>& kept = cache.kept;
  auto found = std::find_if(kept.begin(), kept.end(), [&](const NamedFolder& f) { return f.directory == directory; });
  if (found == kept.end()) {
    if (kept.size() == kNamedFoldersKept) kept.pop_back();
    kept.insert(kept.begin(), NamedFolder{directory, {}, {}});
    found = kept.begin();
    found->entries = WithDosNames(names);
  } else if (found->names != names) {
    found->entries = WithDosNames(names);
  }
  found->names = std::move(names);
  std::rotate(kept.begin(), found, found + 1);
  return kept.front().entries;
}

}  // namespace

namespace dos_host {

int ForEachEntry(const std::string& hostFolder, const std::function<void(int folderFd, const char* name)>& visit) {
  const int fd = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  alignas(dirent64) char buffer[32768];
  for (ssize_t got; (got = ::getdents64(fd, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) visit(fd, entry->d_name);
    }
  }
  ::close(fd);
  return 0;
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

bool IsShortName(const std::string& hostName) {
  // An ASCII name is its own CP437 spelling; only another one is converted.
  std::string_view name(hostName);
  std::optional<std::string> converted;
  if (!IsAscii(name)) {
    converted = cp437::FromUtf8(hostName);
    if (!converted) return false;
    name = *converted;
  }
  if (name.empty()) return false;
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  auto valid = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return IsNameByte(static_cast<unsigned char>(c)); });
  };
  return valid(base) && valid(extension);
}

std::vector<NamedEntry> ListDirectory(DosWorld& dos, const std::string& hostDirectory, int* error) {
  return WithDosNamesReused(dos.names, hostDirectory, HostNamesIn(hostDirectory, error));
}

std::vector<std::string> HostNamesOf(const std::string& hostDirectory, int* error) {
  return HostNamesIn(hostDirectory, error);
}

std::vector<NamedEntry> WithDosNamesOf(std::vector<std::string> hostNames) {
  return WithDosNames(std::move(hostNames));
}

std::string DosCapitals(const std::string& cp437Text) { return FoldDos(cp437Text); }

std::string DosNameOf(DosWorld& dos, const std::string& hostDirectory, const std::string& hostName) {
  for (const auto& entry : ListDirectory(dos, hostDirectory))
    if (entry.hostName == hostName) return entry.dosName;
  return AliasLetters(hostName, std::string::npos);
}

namespace {

bool Exists(const std::string& hostPath) {
  struct stat st {};
  return ::lstat(hostPath.c_str(), &st) == 0;
}

// The first host name in host-name order that matches ignoring ASCII case.
std::optional<std::string> MatchIgnoringCase(const std::vector<NamedEntry>& sorted, const std::string& folded) {
  for (const auto& entry : sorted)
    if (FoldAscii(entry.hostName) == folded) return entry.hostName;
  return std::nullopt;
}

std::optional<std::string> MatchAlias(const std::vector<NamedEntry>& listing, const std::string& dosName) {
  // The name the directory search shows: capitals of accented letters, or an alias.
  std::string wanted = FoldDos(dosName);
  for (const auto& entry : listing)
    if (entry.dosName == wanted) return entry.hostName;
  return std::nullopt;
}

}  // namespace

// The host name of a DOS component that is not spelt exactly as on the host.
std::optional<std::string> FindOtherSpelling(DosWorld& dos, const std::string& hostDirectory, const std::string& exact,
                                             const std::string& dosName);

std::optional<std::string> FindHostName(DosWorld& dos, const std::string& hostDirectory, const std::string& dosName) {
  std::string exact = cp437::ToUtf8(dosName);
  if (Exists(Join(hostDirectory, exact))) return exact;
  return FindOtherSpelling(dos, hostDirectory, exact, dosName);
}

std::optional<std::string> FindOtherSpelling(DosWorld& dos, const std::string& hostDirectory, const std::string& exact,
                                             const std::string& dosName) {
  // A match ignoring case needs neither the order of the whole folder nor its
  // aliases: the smallest matching name is the one a sorted listing finds first.
  std::string folded = FoldAscii(exact);
  std::vector<std::string> names = HostNamesIn(hostDirectory, nullptr);
  const std::string* first = nullptr;
  for (const auto& name : names)
    if ((!first || name < *first) && FoldAscii(name) == folded) first = &name;
  if (first) return *first;
  return MatchAlias(WithDosNamesReused(dos.names, hostDirectory, std::move(names)), dosName);
}

std::optional<std::string> FindHostName(const std::string& hostDirectory, const std::string& dosName,
                                        const std::vector<NamedEntry>& listing) {
  std::string exact = cp437::ToUtf8(dosName);
  if (Exists(Join(hostDirectory, exact))) return exact;
  if (auto match = MatchIgnoringCase(listing, FoldAscii(exact))) return match;
  return MatchAlias(listing, dosName);
}

std::string Resolve(DosWorld& dos, const ParsedPath& path) {
  // Most paths are spelt on the host as they are in DOS. Where the whole path is
  // there as spelt, every component is, and one status stands for one a
  // component; where its folder is (a file about to be made), only the last name
  // is looked for.
  if (path.components.size() >= 2) {
    std::string spelt = path.rootHost;
    for (const auto& component : path.components) {
      if (!spelt.empty() && spelt.back() != '/') spelt += '/';
      spelt += cp437::ToUtf8(component);
    }
    struct stat st {};
    if (::lstat(spelt.c_str(), &st) == 0) return path.trailingSeparator ? spelt + "/" : spelt;
    const std::size_t cut = spelt.rfind('/');
    const std::string folder = spelt.substr(0, cut);
    if (::lstat(folder.c_str(), &st) == 0) {
      const auto found = FindOtherSpelling(dos, folder, spelt.substr(cut + 1), path.components.back());
      std::string host = found ? Join(folder, *found) : spelt;
      return path.trailingSeparator ? host + "/" : host;
    }
  }
  bool withoutLinks = false;
  return Resolve(dos, path, withoutLinks);
}

std::string Resolve(DosWorld& dos, const ParsedPath& path, bool& withoutLinks) {
  std::string host = path.rootHost;
  bool missing = false;
  withoutLinks = true;
  struct stat st {};
  for (const auto& component : path.components) {
    const std::string exact = cp437::ToUtf8(component);
    const std::size_t folderEnd = host.size();
    if (!host.empty() && host.back() != '/') host += '/';
    host += exact;
    if (missing) continue;
    // Most components are spelt as on the host: that is tried in place first.
    if (::lstat(host.c_str(), &st) != 0) {
      const std::string folder = host.substr(0, folderEnd);
      const auto found = FindOtherSpelling(dos, folder, exact, component);
      if (found) host = Join(folder, *found);
      missing = !found || ::lstat(host.c_str(), &st) != 0;
    }
    if (missing || S_ISLNK(st.st_mode)) withoutLinks = false;
  }
  if (path.trailingSeparator) host += "/";
  return host;
}

std::optional<ParsedPath> ParseOrFail(DosWorld& dos, const std::string& dosPath) {
  auto parsed = Parse(dos, dosPath);
  if (!parsed) Fail(dos, failure::kPathNotFound);
  return parsed;
}

std::optional<ResolvedPath> ResolveOrFail(DosWorld& dos, const std::string& dosPath, Naming naming) {
  auto parsed = Parse(dos, dosPath);
  if (!parsed || (naming == Naming::kFileInFolder && parsed->components.empty())) {
    Fail(dos, failure::kPathNotFound);
    return std::nullopt;
  }
  ResolvedPath path{std::move(*parsed), ""};
  path.host = Resolve(dos, path.parsed);
  return path;
}

void FailErrno(DosWorld& dos, int error, const std::string& hostPath, std::source_location where) {
  int number = FailureNumberOfErrno(error);
  if (error == ENOENT) {
    std::string path = hostPath;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::string parent = FolderOf(path);
    struct stat st {};
    if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) number = failure::kPathNotFound;
  }
  NoteHostFailure(dos, hostPath, error);
  Fail(dos, number, where);
}

bool IsReadOnlyHost(const std::string& hostPath) {
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) return false;
  return IsReadOnlyEntry(AT_FDCWD, hostPath, st.st_mode);
}

bool IsReadOnlyEntry(int folderFd, const std::string& name, unsigned mode) {
  return !(mode & S_IWUSR) || ::faccessat(folderFd, name.c_str(), W_OK, 0) != 0;
}

std::string FolderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
}

bool InReadOnlyFolder(const std::string& hostPath) { return IsReadOnlyHost(FolderOf(hostPath)); }

}  // namespace dos_host

std::optional<std::string> HostPath(DosWorld& dos, const std::string& dosPath) {
  auto parsed = dos_host::Parse(dos, dosPath);
  if (!parsed) return std::nullopt;
  return dos_host::Resolve(dos, *parsed);
}

bool OnMappedDrive(DosWorld& dos, const std::string& dosPath) { return dos_host::Parse(dos, dosPath).has_value(); }

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string("\\/:\0", 4)) == std::string::npos;
}
