#include "platform/own_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "platform/dos_fs.h"
#include "platform/dos_host.h"
#include "platform/failure.h"

namespace {

constexpr std::string_view kPrefix = ".davazad-";
constexpr std::string_view kUniqueLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kUniqueLength = 6;
constexpr char kPlacesName[] = "places";

std::string UniqueLetters() {
  static std::random_device random;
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

// Notes hostFolder in this run's journal once; the write reaches the file before
// anything is created there, so a kill right after leaves it noted.
void NotePlace(const std::string& hostFolder) {
  // The folders noted in the journal of the work folder notedIn (a new work
  // folder, as in a forked child, starts a new journal).
  static std::string notedIn;
  static std::set<std::string> noted;
  const std::string work = dos_host::WorkFolder();
  if (work.empty()) return;
  if (notedIn != work) {
    noted.clear();
    notedIn = work;
  }
  if (!noted.insert(hostFolder).second) return;
  const int fd = ::open(dos_host::Join(work, kPlacesName).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string line = hostFolder + "\n";
  if (::write(fd, line.data(), line.size()) < 0) {
    // Without the note the folder is still searched when it is the board's own.
  }
  ::close(fd);
}

int RemoveDeadOwnFiles(const std::string& hostFolder) {
  int removed = 0;
  DIR* dir = ::opendir(hostFolder.c_str());
  if (!dir) return 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::optional<long> owner = OwnFileOwner(entry->d_name);
    if (!owner || ProcessAlive(*owner)) continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

// The work folders of runs that are gone: "davazad-PID-UNIQUE" of this user.
std::vector<std::string> DeadWorkFolders() {
  std::vector<std::string> folders;
  const std::string base = dos_host::WorkFolderBase();
  DIR* dir = ::opendir(base.c_str());
  if (!dir) return folders;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name(entry->d_name);
    const std::optional<long> owner = WorkFolderOwner(name);
    if (!owner || ProcessAlive(*owner)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid())
      continue;
    folders.push_back(dos_host::Join(base, std::string(name)));
  }
  ::closedir(dir);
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

std::string FreshOwnPath(const std::string& hostFolder, std::string_view kind) {
  NotePlace(hostFolder);
  return dos_host::Join(hostFolder, OwnFileName(kind, ::getpid(), UniqueLetters()));
}

int CreateOwnFile(const std::string& hostFolder, std::string_view kind, std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = FreshOwnPath(hostFolder, kind);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int CreateOwnFileBeside(const std::string& target, std::string_view kind, std::string& path) {
  const int fd = CreateOwnFile(dos_host::FolderOf(target), kind, path);
  if (fd >= 0) return fd;
  if (errno == EEXIST)
    Fail(failure::kFileExists);
  else
    dos_host::FailErrno(errno, target);
  return -1;
}

bool ProcessAlive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

LeftoversRemoved RemoveLeftovers(const std::vector<std::string>& hostFolders) {
  LeftoversRemoved removed;
  std::set<std::string> folders(hostFolders.begin(), hostFolders.end());
  const std::vector<std::string> dead = DeadWorkFolders();
  for (const std::string& work : dead) {
    std::ifstream places(dos_host::Join(work, kPlacesName));
    for (std::string line; std::getline(places, line);)
      if (!line.empty() && line.front() == '/') folders.insert(line);
  }
  for (const std::string& folder : folders) removed.files += RemoveDeadOwnFiles(folder);
  for (const std::string& work : dead) {
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    if (!ec) ++removed.workFolders;
  }
  return removed;
}

bool ProbeWritable(const std::string& dosDirectory, std::source_location where) {
  CallSite site(where, "Schreibtest", dosDirectory);
  auto parsed = dos_host::Parse(dosDirectory.empty() ? std::string(".") : dosDirectory);
  if (!parsed) {
    Fail(failure::kPathNotFound);
    return false;
  }
  const std::string folder = dos_host::Resolve(*parsed);
  if (dos_host::IsReadOnlyHost(folder)) {
    Fail(failure::kAccessDenied);
    return false;
  }
  std::string probe;
  const int fd = CreateOwnFile(folder, "probe", probe);
  if (fd < 0) {
    dos_host::FailErrno(errno, folder);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}
