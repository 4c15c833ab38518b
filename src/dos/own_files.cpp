#include "dos/own_files.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "dos/dos_host.h"
#include "dos/dos_world.h"
#include "dos/failure.h"

namespace {

constexpr std::string_view kPrefix = ".davazad-";
constexpr std::string_view kUniqueLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kUniqueLength = 6;
constexpr char kPlacesName[] = "places";
constexpr char kFixedFilesName[] = "files";

// Letters from the system's random source, which is asked afresh each time: it
// keeps nothing of the program's between calls.
std::string UniqueLetters() {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> letter(0, kUniqueLetters.size() - 1);
  std::string unique;
  for (std::size_t i = 0; i < kUniqueLength; ++i) unique += kUniqueLetters[letter(random)];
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

// Appends a line to one of this run's journals in its work folder; the write
// reaches the file before the caller goes on.
void AppendToJournal(const std::string& work, const char* journal, const std::string& line) {
  const int fd = ::open(dos_host::Join(work, journal).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) < 0) {
    // Without the note the folder is still searched when it is the board's own.
  }
  ::close(fd);
}

// Notes line in one of this run's journals once: places (folders, before
// anything is created there) or fixed-name files (before they are made), so
// that a kill right after leaves them noted. The work folder keeps what its
// journals hold (a new work folder starts new journals).
void NoteOnce(DosWorld& dos, const char* journal, const std::string& line) {
  const std::string work = dos_host::WorkFolderHost(dos);
  if (work.empty()) return;
  if (dos.work.noted.insert(std::string(journal) + "\n" + line).second) AppendToJournal(work, journal, line);
}

void NotePlace(DosWorld& dos, const std::string& hostFolder) { NoteOnce(dos, kPlacesName, hostFolder); }

// The absolute paths a journal of a work folder holds, one a line.
std::vector<std::string> JournalLines(const std::string& work, const char* journal) {
  std::vector<std::string> lines;
  std::ifstream in(dos_host::Join(work, journal));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() == '/') lines.push_back(line);
  return lines;
}

// Removes the own files in hostFolder of runs that are gone, or with only the
// number of this process when ofThisRun.
int RemoveDeadOwnFiles(const std::string& hostFolder, bool ofThisRun = false) {
  int removed = 0;
  dos_host::ForEachEntry(hostFolder, [&](int folderFd, const char* name) {
    const std::optional<long> owner = OwnFileOwner(name);
    if (!owner || (ofThisRun ? *owner != ::getpid() : ProcessAlive(*owner))) return;
    if (::unlinkat(folderFd, name, 0) == 0) ++removed;
  });
  return removed;
}

// Removes the files of the folder of path whose names equal its name but for
// case: an archiver keeps the case of the member it extracts.
int RemoveInAnyCase(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = path.substr(slash + 1);
  int removed = 0;
  dos_host::ForEachEntry(folder, [&](int folderFd, const char* entry) {
    if (::strcasecmp(entry, name.c_str()) == 0 && ::unlinkat(folderFd, entry, 0) == 0) ++removed;
  });
  return removed;
}

// The work folders of runs that are gone: "davazad-PID-UNIQUE" of this user.
std::vector<std::string> DeadWorkFolders() {
  std::vector<std::string> folders;
  const std::string base = dos_host::WorkFolderBase();
  dos_host::ForEachEntry(base, [&](int folderFd, const char* name) {
    const std::optional<long> owner = WorkFolderOwner(name);
    if (!owner || ProcessAlive(*owner)) return;
    struct stat st {};
    if (::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
      return;
    folders.push_back(dos_host::Join(base, name));
  });
  return folders;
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

std::string FreshOwnPath(DosWorld& dos, const std::string& hostFolder, std::string_view kind) {
  NotePlace(dos, hostFolder);
  return dos_host::Join(hostFolder, OwnFileName(kind, ::getpid(), UniqueLetters()));
}

int CreateOwnFile(DosWorld& dos, const std::string& hostFolder, std::string_view kind, std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = FreshOwnPath(dos, hostFolder, kind);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int CreateOwnFileBeside(DosWorld& dos, const std::string& target, std::string_view kind, std::string& path) {
  const int fd = CreateOwnFile(dos, dos_host::FolderOf(target), kind, path);
  if (fd >= 0) return fd;
  if (errno == EEXIST)
    Fail(dos, failure::kFileExists);
  else
    dos_host::FailErrno(dos, errno, target);
  return -1;
}

void NoteFixedNameFile(DosWorld& dos, const std::string& hostPath) { NoteOnce(dos, kFixedFilesName, hostPath); }

int RemoveFixedNameFilesNotedIn(const std::string& workFolder) {
  int removed = 0;
  for (const std::string& file : JournalLines(workFolder, kFixedFilesName)) removed += RemoveInAnyCase(file);
  return removed;
}

void RemoveWhatThisRunLeft(const std::string& workFolder) {
  for (const std::string& folder : JournalLines(workFolder, kPlacesName)) RemoveDeadOwnFiles(folder, true);
  RemoveFixedNameFilesNotedIn(workFolder);
}

bool ProcessAlive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

LeftoversRemoved RemoveLeftovers(const std::vector<std::string>& hostFolders) {
  LeftoversRemoved removed;
  std::set<std::string> folders(hostFolders.begin(), hostFolders.end());
  const std::vector<std::string> dead = DeadWorkFolders();
  for (const std::string& work : dead)
    for (const std::string& folder : JournalLines(work, kPlacesName)) folders.insert(folder);
  for (const std::string& folder : folders) removed.files += RemoveDeadOwnFiles(folder);
  for (const std::string& work : dead) removed.files += RemoveFixedNameFilesNotedIn(work);
  for (const std::string& work : dead) {
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    if (!ec) ++removed.workFolders;
  }
  return removed;
}
