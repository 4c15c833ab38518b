// The drive map and the working place: which host directory a drive letter
// stands for, and where the current drive and directory are. The current drive
// and directory of the current drive are the process's working directory; the
// other drives remember their current directory here (their root at first).
// A working directory outside every mapped drive counts as the root of the
// lowest mapped drive (relative DOS paths then start there, and outside
// programs are started there).
#include "dos/dos_drives.h"

#include <unistd.h>

#include <sys/stat.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>

#include "dos/cp437.h"
#include "dos/dos_host.h"
#include "dos/dos_paths.h"
#include "dos/dos_work.h"
#include "dos/dos_world.h"
#include "dos/failure.h"

namespace fs = std::filesystem;

namespace {

std::string NormalRoot(const std::string& path) {
  std::string normal = fs::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

bool IsWithin(const std::string& path, const std::string& root) {
  return root == "/" || path == root || path.rfind(root + "/", 0) == 0;
}

// Canonical form of drive d's root for comparing with the working directory. It
// is looked up once: the working directory is placed on a drive at every step.
// A root the physical working directory lies in is canonical as it is written
// (no component of that directory is a link), so only other roots are resolved.
const std::string& CanonicalRoot(DosWorld& dos, int d, const std::string& physicalCwd) {
  std::string& canonical = dos.drives.canonicalRoots[d];
  if (canonical.empty() && IsWithin(physicalCwd, *dos.drives.roots[d])) canonical = *dos.drives.roots[d];
  if (canonical.empty()) {
    std::error_code ec;
    fs::path found = fs::weakly_canonical(*dos.drives.roots[d], ec);
    canonical = ec ? *dos.drives.roots[d] : NormalRoot(found.string());
  }
  return canonical;
}

}  // namespace

const std::string& dos_host::RealRoot(DosWorld& dos, int drive) {
  static const std::string kNone;
  return drive >= 0 && drive < 26 && dos.drives.roots[drive] ? CanonicalRoot(dos, drive, "") : kNone;
}

namespace {

struct Location {
  int drive = -1;
  std::vector<std::string> hostComponents;  // below the drive root
};

int LowestDrive(const DosWorld& dos) {
  for (int d = 0; d < 26; ++d)
    if (dos.drives.roots[d]) return d;
  return -1;
}

Location CurrentLocation(DosWorld& dos) {
  Location best;
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  std::size_t bestLength = 0;
  if (!ec) {
    std::string here = cwd.string();
    for (int d = 0; d < 26; ++d) {
      if (!dos.drives.roots[d]) continue;
      const std::string& root = CanonicalRoot(dos, d, here);
      if (!IsWithin(here, root) || (best.drive >= 0 && root.size() <= bestLength)) continue;
      best.drive = d;
      bestLength = root.size();
      best.hostComponents.clear();
      std::string rest = root == "/" ? here.substr(1) : here.substr(root.size());
      for (const auto& part : fs::path(rest).relative_path())
        if (!part.empty()) best.hostComponents.push_back(part.string());
    }
  }
  if (best.drive < 0) {
    best.drive = LowestDrive(dos);
    best.hostComponents.clear();
  }
  return best;
}

// The parts of text between backslashes, applied to components: "." stays,
// ".." goes up, an empty part (a doubled or a last backslash) is none.
void Apply(std::vector<std::string>& components, std::string_view text) {
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\\', at), text.size());
    const std::string_view part = text.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.emplace_back(part);
  }
}

std::string DosDirectoryText(const std::vector<std::string>& components) {
  std::string text;
  for (const auto& c : components) text += "\\" + c;
  return text.empty() ? "\\" : text;
}

// The DOS name under which a path names a host folder or file: the host
// spelling, which resolves exactly and stays the same while the folder around it
// changes. A name with a blank (which would end a path in a list or a command
// line) or a character CP437 lacks appears under its alias.
std::string StableDosName(DosWorld& dos, const std::string& folder, const std::string& name) {
  auto spelt = cp437::FromUtf8(name);
  const bool plain = spelt && name.find(' ') == std::string::npos;
  return plain ? *spelt : dos_host::DosNameOf(dos, folder, name);
}

// The working directory's components below the drive root as a path names them.
// Not the listing's aliases: one is worked out from the folder as it is at that
// moment, and a sibling made or removed before the path is resolved would move
// the alias, and the path with it, to another folder.
std::vector<std::string> StableDosComponents(DosWorld& dos, const Location& here) {
  std::vector<std::string> names;
  if (here.drive < 0) return names;
  std::string host = *dos.drives.roots[here.drive];
  for (const auto& name : here.hostComponents) {
    names.push_back(StableDosName(dos, host, name));
    host = dos_host::Join(host, name);
  }
  return names;
}

// DOS names of the working directory's components below the drive root, as a
// listing shows them.
std::vector<std::string> CurrentDosComponents(DosWorld& dos, const Location& here) {
  std::vector<std::string> names;
  if (here.drive < 0) return names;
  std::string host = *dos.drives.roots[here.drive];
  for (const auto& name : here.hostComponents) {
    // Short names keep their spelling; others appear under their alias, as in a listing.
    names.push_back(dos_host::IsShortName(name) ? *cp437::FromUtf8(name) : dos_host::DosNameOf(dos, host, name));
    host = dos_host::Join(host, name);
  }
  return names;
}

bool IsDriveText(const std::string& text) {
  return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

int DriveOf(char letter) { return std::toupper(static_cast<unsigned char>(letter)) - 'A'; }

bool IsUsableDirectory(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(host.c_str(), R_OK | X_OK) == 0;
}

}  // namespace

std::optional<std::string> InitDriveMap(DosWorld& dos, const char* drivesValue) {
  dos.drives.roots.fill(std::nullopt);
  dos.drives.canonicalRoots.fill("");
  dos.drives.directories.fill("\\");
  std::string value = drivesValue ? drivesValue : "";
  if (value.find_first_not_of(" ;") == std::string::npos) {
    dos.drives.roots[2].emplace(1, '/');  // the whole host as C:
    return std::nullopt;
  }
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    std::string entry = value.substr(start, end - start);
    start = end + 1;
    std::size_t first = entry.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    entry = entry.substr(first, entry.find_last_not_of(' ') - first + 1);
    bool good =
        entry.size() >= 3 && std::isalpha(static_cast<unsigned char>(entry[0])) && entry[1] == '=' && entry[2] == '/';
    int drive = good ? DriveOf(entry[0]) : -1;
    if (!good || drive < 0 || drive >= 26 || dos.drives.roots[drive]) {
      dos.drives.roots.fill(std::nullopt);
      return "DAVAZAD_DRIVES: falscher Eintrag \"" + entry +
             "\" (erwartet BUCHSTABE=/absoluter/Pfad, jeder Buchstabe einmal)";
    }
    dos.drives.roots[drive] = NormalRoot(entry.substr(2));
  }
  return std::nullopt;
}

namespace dos_host {

std::optional<std::string> DriveRoot(const DosWorld& dos, int drive) {
  if (drive < 0 || drive >= 26) return std::nullopt;
  return dos.drives.roots[drive];
}

std::optional<ParsedPath> Parse(DosWorld& dos, const std::string& dosPath) {
  std::string text = dosPath;
  for (char& c : text)
    if (c == '/') c = '\\';
  ParsedPath parsed;
  const std::string workPrefix = kWorkPrefix;
  if (SpeltAsWorkFolder(text)) {
    parsed.rootHost = WorkFolderHost(dos);
    if (parsed.rootHost.empty()) return std::nullopt;
    std::string rest = text.size() > workPrefix.size() ? text.substr(workPrefix.size()) : "";
    Apply(parsed.components, rest);
    parsed.trailingSeparator = !rest.empty() && rest.back() == '\\' && !parsed.components.empty();
    return parsed;
  }
  // The working place is looked up (a system call) only for a path that needs it.
  std::optional<Location> here;
  auto current = [&here, &dos]() -> const Location& {
    if (!here) here = CurrentLocation(dos);
    return *here;
  };
  std::string rest = text;
  if (IsDriveText(text)) {
    parsed.drive = DriveOf(text[0]);
    rest = text.substr(2);
  } else {
    parsed.drive = current().drive;
  }
  auto root = DriveRoot(dos, parsed.drive);
  if (!root) return std::nullopt;
  parsed.rootHost = *root;
  if (rest.empty() || rest[0] != '\\') {
    if (parsed.drive == current().drive)
      parsed.components = StableDosComponents(dos, current());
    else
      Apply(parsed.components, dos.drives.directories[parsed.drive]);
  }
  Apply(parsed.components, rest);
  parsed.trailingSeparator = !rest.empty() && rest.back() == '\\' && !parsed.components.empty();
  return parsed;
}

}  // namespace dos_host

bool SpeltAsWorkFolder(const std::string& dosPath) {
  const std::string_view prefix = dos_host::kWorkPrefix;
  const std::size_t length = std::min(dosPath.size(), prefix.size());
  if (length + 1 < prefix.size()) return false;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = dosPath[i] == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[i])));
    if (c != prefix[i]) return false;
  }
  return true;
}

std::optional<std::string> DosPathOfHostPath(DosWorld& dos, const std::string& hostPath) {
  if (hostPath.empty() || hostPath[0] != '/') return std::nullopt;
  const std::string host = NormalRoot(hostPath);
  int best = -1;
  std::size_t bestLength = 0;
  std::string bestRoot;
  for (int d = 0; d < 26; ++d) {
    if (!dos.drives.roots[d]) continue;
    const std::string& root = *dos.drives.roots[d];
    const bool inside = root == "/" || host == root || host.rfind(root + "/", 0) == 0;
    if (!inside || (best >= 0 && root.size() <= bestLength)) continue;
    best = d;
    bestLength = root.size();
    bestRoot = root;
  }
  if (best < 0) return std::nullopt;
  std::string rest = bestRoot == "/" ? host.substr(1) : host.substr(bestRoot.size());
  std::vector<std::string> components;
  std::string folder = bestRoot;
  for (const auto& part : fs::path(rest).relative_path()) {
    const std::string name = part.string();
    if (name.empty()) continue;
    components.push_back(StableDosName(dos, folder, name));
    folder = dos_host::Join(folder, name);
  }
  return std::string(1, static_cast<char>('A' + best)) + ":" + DosDirectoryText(components);
}

std::string CurrentDrive(DosWorld& dos) {
  Location here = CurrentLocation(dos);
  if (here.drive < 0) return "C:";
  return std::string(1, static_cast<char>('A' + here.drive)) + ":";
}

std::string CurrentDirectory(DosWorld& dos) {
  return DosDirectoryText(CurrentDosComponents(dos, CurrentLocation(dos)));
}

std::string AbsoluteDosPath(DosWorld& dos, const std::string& dosPath) {
  auto parsed = dos_host::Parse(dos, dosPath);
  if (!parsed) return dosPath;
  if (parsed->drive < 0) {
    std::string text = std::string(dos_host::kWorkPrefix);
    for (std::size_t i = 0; i < parsed->components.size(); ++i) text += (i ? "\\" : "") + parsed->components[i];
    return text;
  }
  std::string text =
      std::string(1, static_cast<char>('A' + parsed->drive)) + ":" + DosDirectoryText(parsed->components);
  if (parsed->trailingSeparator) text += "\\";
  return text;
}

bool ChangeDrive(DosWorld& dos, const std::string& driveText, std::source_location where) {
  CallSite site(dos, where, "Laufwerkswechsel", driveText);
  if (!IsDriveText(driveText) || !dos_host::DriveRoot(dos, DriveOf(driveText[0]))) {
    Fail(dos, failure::kPathNotFound);
    return false;
  }
  int drive = DriveOf(driveText[0]);
  Location here = CurrentLocation(dos);
  if (drive == here.drive) return true;
  std::string root = *dos.drives.roots[drive];
  if (!IsUsableDirectory(root)) {
    NoteFailureReason(dos, DriveNotReadyReason(dos, driveText[0]));
    Fail(dos, failure::kDriveNotReady);
    return false;
  }
  std::string leaving = CurrentDirectory(dos);
  auto target =
      dos_host::Parse(dos, std::string(1, static_cast<char>('A' + drive)) + ":" + dos.drives.directories[drive]);
  std::string host = target ? dos_host::Resolve(dos, *target) : root;
  if (::chdir(host.c_str()) != 0 && ::chdir(root.c_str()) != 0) {
    dos_host::FailErrno(dos, errno, root);
    return false;
  }
  if (here.drive >= 0) dos.drives.directories[here.drive] = leaving;
  return true;
}

bool ChangeDirectory(DosWorld& dos, const std::string& dosPath, std::source_location where) {
  CallSite site(dos, where, "Verzeichniswechsel", dosPath);
  auto path = dos_host::ResolveOrFail(dos, dosPath);
  if (!path) return false;
  const dos_host::ParsedPath* parsed = &path->parsed;
  const std::string& host = path->host;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    Fail(dos, failure::kPathNotFound);
    return false;
  }
  Location here = CurrentLocation(dos);
  if (parsed->drive >= 0 && parsed->drive != here.drive) {
    // Another drive's current directory changes; the current drive stays.
    dos.drives.directories[parsed->drive] = DosDirectoryText(parsed->components);
    return true;
  }
  if (::chdir(host.c_str()) != 0) {
    dos_host::FailErrno(dos, errno == ENOENT ? ENOTDIR : errno, host);
    return false;
  }
  return true;
}

bool DriveExists(const DosWorld& dos, int driveNumber) { return dos_host::DriveRoot(dos, driveNumber - 1).has_value(); }

bool DriveReady(const DosWorld& dos, char driveLetter) {
  auto root = dos_host::DriveRoot(dos, DriveOf(driveLetter));
  return root && IsUsableDirectory(*root);
}

std::string DriveNotReadyReason(const DosWorld& dos, char driveLetter) {
  const std::string drive =
      std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter)))) + ":";
  auto root = dos_host::DriveRoot(dos, DriveOf(driveLetter));
  if (!root) return "das Laufwerk " + drive + " ist nicht eingerichtet";
  struct stat st {};
  const std::string folder = "der Ordner " + *root + " des Laufwerks " + drive;
  if (::stat(root->c_str(), &st) != 0)
    return folder + (errno == ENOENT ? " ist nicht vorhanden" : ": " + SystemReason(errno));
  if (!S_ISDIR(st.st_mode)) return folder + " ist kein Ordner";
  return folder + " ist nicht lesbar";
}
