// Finding the program of a command: the tool folder, then PATH, ignoring case
// and an .EXE/.COM/.BAT ending; and telling host programs from DOS executables.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "command/command.h"
#include "command/command_lookup.h"
#include "dos/build_info.h"
#include "dos/dos_text.h"
#include "dos/host_names.h"

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasDosProgramEnding(const std::string& name) {
  if (name.size() < 5) return false;
  std::string ending = UpperAscii(name.substr(name.size() - 4));
  return ending == ".EXE" || ending == ".COM" || ending == ".BAT";
}

// The names to try for a program name, in order.
std::vector<std::string> Candidates(const std::string& name) {
  std::vector<std::string> names{name};
  if (HasDosProgramEnding(name)) {
    names.push_back(name.substr(0, name.size() - 4));
  } else {
    for (const char* ending : {".exe", ".com", ".bat"}) names.push_back(name + ending);
  }
  return names;
}

}  // namespace

std::optional<std::string> FindProgramIn(const std::string& hostDirectory, const std::string& hostName) {
  if (hostDirectory.empty() || hostName.empty()) return std::nullopt;
  std::vector<std::string> names;
  bool listed = false;
  for (const auto& candidate : Candidates(hostName)) {
    std::string exact = JoinHostPath(hostDirectory, candidate);
    if (IsRegularFile(exact)) return exact;
    if (!listed) {
      names = SortedHostNames(hostDirectory);
      listed = true;
    }
    std::string folded = UpperAscii(candidate);
    for (const auto& name : names) {
      std::string path = JoinHostPath(hostDirectory, name);
      if (UpperAscii(name) == folded && IsRegularFile(path)) return path;
    }
  }
  return std::nullopt;
}

std::optional<std::string> FindProgramOnSearchPath(const std::string& hostName) {
  if (auto found = FindProgramIn(ToolFolder(), hostName)) return found;
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string directory = list.substr(start, end - start);
    start = end + 1;
    if (directory.empty() || directory[0] != '/') continue;  // never the working directory by accident
    if (auto found = FindProgramIn(directory, hostName)) return found;
  }
  return std::nullopt;
}

ProgramKind KindOfProgram(const std::string& hostPath) {
  char header[2] = {};
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  bool mz = false;
  if (fd >= 0) {
    mz = ::read(fd, header, 2) == 2 && header[0] == 'M' && header[1] == 'Z';
    ::close(fd);
  }
  if (mz) return ProgramKind::kDos;
  if (::access(hostPath.c_str(), X_OK) == 0) return ProgramKind::kHost;
  std::string name = hostPath.substr(hostPath.rfind('/') + 1);
  return HasDosProgramEnding(name) ? ProgramKind::kDos : ProgramKind::kNone;
}

namespace {

// An absolute folder with a relative path after it, "." and ".." taken away as
// they stand (the folder comes from the system without either).
std::string JoinedAndNormal(const std::string& folder, std::string_view relative) {
  if (folder.empty()) return std::string(relative);
  std::string path = folder;
  while (!relative.empty()) {
    const std::size_t slash = relative.find('/');
    const std::string_view part = relative.substr(0, slash);
    relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      const std::size_t last = path.rfind('/');
      path.resize(last == 0 ? 1 : last);
      continue;
    }
    if (path.empty() || path.back() != '/') path += '/';
    path += part;
  }
  return path;
}

// The tool folder of the installed layout, whether it is there or not.
std::string InstalledToolFolder(const std::string& binaryFolder) {
  return JoinedAndNormal(binaryFolder, DAVAZAD_TOOL_FOLDER_FROM_BINARY);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder of the running binary, read once: it stays where it is.
const std::string& BinaryFolder() {
  static const std::string kFolder = [] {
    // readlink alone: the link needs no status of its own first.
    char binary[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", binary, sizeof binary);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof binary)) return std::string();
    const std::string path(binary, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
  }();
  return kFolder;
}

}  // namespace

std::string ToolFolder() {
  const std::string& folder = BinaryFolder();
  if (folder.empty()) return "";
  // The build tree keeps it beside the binary; an installation where it was configured.
  for (const std::string& candidate : {JoinedAndNormal(folder, "davazad-tools"), InstalledToolFolder(folder)})
    if (IsDirectory(candidate)) return candidate;
  return "";
}

std::string MissingToolFolderNotice() {
  if (!ToolFolder().empty()) return "";
  return "davazad: Werkzeugordner " + InstalledToolFolder(BinaryFolder()) +
         " fehlt - pkunzip, pkzip, arj und lha laufen nicht, Beschreibungen nur getippt";
}
