#include "dos/own_files.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>

#include "dos/dos_host.h"
#include "dos/dos_world.h"
#include "dos/failure.h"

namespace {

constexpr std::string_view kPrefix = ".davazad-";
constexpr std::string_view kUniqueLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kUniqueLength = 6;

// Letters from the system's random source, which is asked afresh each time: it
// keeps nothing of the program's between calls. One getrandom call gives them
// all; the processor's seed instruction behind std::random_device takes longer
// than the file operation a name is for, a thousand times over in a pass.
std::string UniqueLetters() {
  std::string unique;
  while (unique.size() < kUniqueLength) {
    unsigned char bytes[16];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
      if (errno == EINTR) continue;
      // A system without the call: the slow source.
      std::random_device random;
      for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
    }
    // 62 letters: bytes of 248 and above would favour the first ones.
    for (unsigned char b : bytes)
      if (b < 248 && unique.size() < kUniqueLength) unique += kUniqueLetters[b % kUniqueLetters.size()];
  }
  return unique;
}

// "PID-UNIQUE" at the start of rest; the number of the process, or nullopt.
std::optional<long> PidAndUnique(std::string_view rest) {
  long pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (error != std::errc{} || end == rest.data() || rest.front() == '0' || pid <= 0) return std::nullopt;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  if (rest.size() != 1 + kUniqueLength || rest.front() != '-') return std::nullopt;
  if (rest.find_first_not_of(kUniqueLetters, 1) != std::string_view::npos) return std::nullopt;
  return pid;
}

std::string FileText(const std::string& path) {
  std::string text;
  if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, got);
    std::fclose(in);
  }
  return text;
}

// The process's start in seconds since the epoch: the boot time of the system
// and field 22 of /proc/PID/stat, the clock ticks from the boot to the start.
std::optional<std::int64_t> ProcessStart(long pid) {
  const std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
  std::size_t at = stat.rfind(')');
  for (int field = 2; at != std::string::npos && field < 22; ++field) at = stat.find(' ', at + 1);
  const std::string system = FileText("/proc/stat");
  const std::size_t boot = system.find("\nbtime ");
  const long ticks = ::sysconf(_SC_CLK_TCK);
  if (at == std::string::npos || boot == std::string::npos || ticks <= 0) return std::nullopt;
  const long long started = std::strtoll(stat.c_str() + at + 1, nullptr, 10);
  const long long booted = std::strtoll(system.c_str() + boot + 7, nullptr, 10);
  return static_cast<std::int64_t>(booted + started / ticks);
}

// A work folder of a run that is gone: "davazad-PID-UNIQUE" of this user. path is
// relative to folderFd (or whole, with AT_FDCWD).
bool IsGoneWorkFolder(int folderFd, const std::string& path) {
  const std::optional<long> owner = WorkFolderOwner(path.substr(path.rfind('/') + 1));
  struct stat st {};
  return owner && ::fstatat(folderFd, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::getuid() && OwnFileOfGoneRun(*owner, st.st_ctim.tv_sec);
}

std::string NotRemoved(const std::string& path, int error) { return path + ": " + SystemReason(error); }

// The lines of a journal in an old work folder, one path a line.
std::vector<std::string> OldJournalLines(const std::string& work, const char* journal) {
  std::vector<std::string> lines;
  const std::string text = FileText(dos_host::Join(work, journal));
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (end > at && text[at] == '/') lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

bool Kept(const std::vector<std::string>& keep, const std::string& path) {
  return std::find(keep.begin(), keep.end(), path) != keep.end();
}

// Removes the entry name of hostFolder (open as folderFd, or AT_FDCWD with name
// a whole path) when it is an own file (or folder) of a run that is gone, or of
// this process when ofThisRun; never a path in keep. True when it went.
bool RemoveWhenDeadOwnFile(const std::string& hostFolder, int folderFd, const char* name,
                           const std::vector<std::string>& keep, LeftoversRemoved& removed, bool ofThisRun) {
  const char* entry = folderFd == AT_FDCWD ? std::strrchr(name, '/') + 1 : name;
  const std::optional<long> owner = OwnFileOwner(entry);
  if (!owner) return false;
  struct stat st {};
  if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (ofThisRun ? *owner != ::getpid() : !OwnFileOfGoneRun(*owner, st.st_ctim.tv_sec)) return false;
  const std::string path = dos_host::Join(hostFolder, entry);
  if (Kept(keep, path)) return false;
  std::error_code ec;
  if (S_ISDIR(st.st_mode) ? std::filesystem::remove_all(path, ec) > 0 && !ec : ::unlinkat(folderFd, name, 0) == 0) {
    ++removed.files;
    return true;
  }
  removed.notRemoved.push_back(NotRemoved(path, ec ? ec.value() : errno));
  return false;
}

// Removes the own files (and folders) in hostFolder of runs that are gone, or
// only those of this process when ofThisRun; never a path in keep.
void RemoveDeadOwnFiles(const std::string& hostFolder, const std::vector<std::string>& keep, LeftoversRemoved& removed,
                        bool ofThisRun = false) {
  dos_host::ForEachEntry(hostFolder, [&](int folderFd, const char* name) {
    RemoveWhenDeadOwnFile(hostFolder, folderFd, name, keep, removed, ofThisRun);
  });
}

// Removes the files of the folder of path whose names equal its name but for
// case: an archiver keeps the case of the member it extracts.
int RemoveInAnyCase(const std::string& path, LeftoversRemoved& failures) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = path.substr(slash + 1);
  int removed = 0;
  dos_host::ForEachEntry(folder, [&](int folderFd, const char* entry) {
    if (::strcasecmp(entry, name.c_str()) != 0) return;
    if (::unlinkat(folderFd, entry, 0) == 0)
      ++removed;
    else
      failures.notRemoved.push_back(NotRemoved(dos_host::Join(folder, entry), errno));
  });
  return removed;
}

std::vector<std::string> DeadWorkFolders() {
  std::vector<std::string> folders;
  const std::string base = dos_host::WorkFolderBase();
  dos_host::ForEachEntry(base, [&](int folderFd, const char* name) {
    if (IsGoneWorkFolder(folderFd, name)) folders.push_back(dos_host::Join(base, name));
  });
  return folders;
}

void RemoveWorkFolderOfGoneRun(const std::string& work, LeftoversRemoved& removed) {
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
  if (ec)
    removed.notRemoved.push_back(NotRemoved(work, ec.value()));
  else
    ++removed.workFolders;
}

// Removes what the place, fixed-name and work folder records name (of this run
// or of gone runs); a record whose files stay is still needed.
LeftoversRemoved RemoveWhatRecordsName(const DosWorld& dos, const std::vector<JournalRecord>& records,
                                       const std::vector<std::string>& keep, bool ofThisRun) {
  LeftoversRemoved removed;
  const std::string journalFolder = dos_host::FolderOf(JournalPath(dos));
  for (const JournalRecord& record : records) {
    const std::string& path = record.Field(0);
    const std::size_t failures = removed.notRemoved.size();
    if (record.kind == "place") RemoveDeadOwnFiles(path, keep, removed, ofThisRun);
    // Only the names the run gave its archivers in the journal's folder, in any case.
    if (record.kind == "fixed" && dos_host::FolderOf(path) == journalFolder && !Kept(keep, path))
      removed.files += RemoveInAnyCase(path, removed);
    if (record.kind == "work" && !path.empty() && path.front() == '/' &&
        (ofThisRun ? ::access(path.c_str(), F_OK) == 0 : IsGoneWorkFolder(AT_FDCWD, path)))
      RemoveWorkFolderOfGoneRun(path, removed);
    if (removed.notRemoved.size() != failures) removed.stillNeeded.push_back(record);
  }
  return removed;
}

}  // namespace

std::string OwnFileName(std::string_view kind, long pid, std::string_view unique) {
  return std::string(kPrefix) + std::string(kind) + "-" + std::to_string(pid) + "-" + std::string(unique);
}

std::optional<long> OwnFileOwner(std::string_view name) {
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos) return std::nullopt;
  for (char c : name.substr(0, dash))
    if (c < 'a' || c > 'z') return std::nullopt;
  return PidAndUnique(name.substr(dash + 1));
}

std::optional<long> WorkFolderOwner(std::string_view name) {
  constexpr std::string_view kWorkPrefix = "davazad-";
  if (!name.starts_with(kWorkPrefix)) return std::nullopt;
  return PidAndUnique(name.substr(kWorkPrefix.size()));
}

std::string FreshWorkFolderName() { return "davazad-" + std::to_string(::getpid()) + "-" + UniqueLetters(); }

namespace {

// A folder is noted in one spelling, without a last "/": once a run.
JournalRecord PlaceRecord(std::string hostFolder) {
  while (hostFolder.size() > 1 && hostFolder.back() == '/') hostFolder.pop_back();
  return {"place", {std::move(hostFolder)}};
}

}  // namespace

int NoteOwnPlace(DosWorld& dos, const std::string& hostFolder) {
  return NoteOnceInJournal(dos, PlaceRecord(hostFolder));
}

void NoteOwnPlaceWithNext(DosWorld& dos, const std::string& hostFolder) {
  NoteOnceWithNext(dos, PlaceRecord(hostFolder));
}

void NoteOwnPlaceBesideWithNext(DosWorld& dos, const std::string& hostFile) {
  NoteOwnPlaceWithNext(dos, dos_host::FolderOf(hostFile));
}

std::string FreshOwnPath(DosWorld& dos, const std::string& hostFolder, std::string_view kind) {
  if (const int error = NoteOwnPlace(dos, hostFolder)) {
    // The failure the caller reports is the journal's.
    NoteFailureReason(dos, "das Journal " + JournalPath(dos) + " läßt sich nicht schreiben: " + SystemReason(error));
    errno = error;
    return "";
  }
  return dos_host::Join(hostFolder, OwnFileName(kind, ::getpid(), UniqueLetters()));
}

std::string FreshOwnPathNotedWithNext(DosWorld& dos, const std::string& hostFolder, std::string_view kind) {
  NoteOwnPlaceWithNext(dos, hostFolder);
  return dos_host::Join(hostFolder, OwnFileName(kind, ::getpid(), UniqueLetters()));
}

int CreateOwnFile(DosWorld& dos, const std::string& hostFolder, std::string_view kind, std::string& path,
                  unsigned mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = FreshOwnPath(dos, hostFolder, kind);
    if (path.empty()) return -1;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int CreateOwnFileBeside(DosWorld& dos, const std::string& target, std::string_view kind, std::string& path,
                        unsigned mode) {
  const int fd = CreateOwnFile(dos, dos_host::FolderOf(target), kind, path, mode);
  if (fd >= 0) return fd;
  if (errno == EEXIST)
    Fail(dos, failure::kFileExists);
  else
    dos_host::FailErrno(dos, errno, target);
  return -1;
}

int NoteFixedNameFile(DosWorld& dos, const std::string& hostPath) {
  return NoteOnceInJournal(dos, {"fixed", {hostPath}});
}

int NoteWorkFolder(DosWorld& dos, const std::string& hostFolder) {
  return NoteOnceInJournal(dos, {"work", {hostFolder}});
}

bool ProcessAlive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

bool OwnFileOfGoneRun(long pid, std::int64_t changeSeconds) {
  if (!ProcessAlive(pid)) return true;
  // A process that started after the file was last changed did not make it (its
  // number was taken again, after a restart of the system say). A second of
  // leeway for the clock's steps.
  const std::optional<std::int64_t> start = ProcessStart(pid);
  return start && *start > changeSeconds + 1;
}

LeftoversRemoved RemoveWhatThisRunLeft(DosWorld& dos, const std::vector<std::string>& keep) {
  return RemoveWhatRecordsName(dos, RecordsOfThisRun(dos), keep, true);
}

LeftoversRemoved RemoveWhatGoneRunsLeft(DosWorld& dos, const std::vector<JournalRecord>& records,
                                        const std::vector<std::string>& keep) {
  return RemoveWhatRecordsName(dos, records, keep, false);
}

std::vector<std::string> RemoveDeadOwnFilesNamed(const std::string& hostFolder, const std::vector<std::string>& names,
                                                 const std::vector<std::string>& keep, LeftoversRemoved& removed) {
  std::vector<std::string> gone;
  for (const std::string& name : names)
    if (RemoveWhenDeadOwnFile(hostFolder, AT_FDCWD, dos_host::Join(hostFolder, name).c_str(), keep, removed, false))
      gone.push_back(name);
  return gone;
}

LeftoversRemoved RemoveLeftovers(const std::vector<std::string>& hostFolders, const std::vector<std::string>& keep) {
  LeftoversRemoved removed;
  std::set<std::string> folders(hostFolders.begin(), hostFolders.end());
  const std::vector<std::string> dead = DeadWorkFolders();
  for (const std::string& work : dead)
    for (const std::string& folder : OldJournalLines(work, "places")) folders.insert(folder);
  for (const std::string& folder : folders) RemoveDeadOwnFiles(folder, keep, removed);
  for (const std::string& work : dead)
    for (const std::string& file : OldJournalLines(work, "files")) removed.files += RemoveInAnyCase(file, removed);
  for (const std::string& work : dead) RemoveWorkFolderOfGoneRun(work, removed);
  return removed;
}
