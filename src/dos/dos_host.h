// Internals shared by the dos_*.cpp files: how a DOS path is taken apart and
// tied to the host.
// Private to dos/.
#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "dos/name_cache.h"

struct DosWorld;
struct FileIdentity;
struct stat;

namespace dos_host {

// A DOS path taken apart: the host directory its root stands for and the
// components below it (CP437), with "." and ".." already applied.
struct ParsedPath {
  int drive = -1;                       // 0 = A:, -1 for the work folder
  std::string rootHost;                 // host directory of the drive root (no trailing "/" but "/")
  std::vector<std::string> components;  // CP437 names below the root
  bool trailingSeparator = false;       // the DOS text ended in "\"
};

// Parses a DOS path against the current drive and directory. nullopt when its
// drive is not mapped (or the work folder cannot be made).
std::optional<ParsedPath> Parse(DosWorld& dos, const std::string& dosPath);

// Parse() for an operation on the path: failure 76 (path not found) when its
// drive is not mapped.
std::optional<ParsedPath> ParseOrFail(DosWorld& dos, const std::string& dosPath);

// A DOS path an operation works on: taken apart and resolved to its host path.
struct ResolvedPath {
  ParsedPath parsed;
  std::string host;
};
// What an operation needs the path to name: anything, or a file in a folder
// (never a drive root or the work folder itself).
enum class Naming { kAnything, kFileInFolder };
// ParseOrFail and Resolve in one: failure 76 when the drive is not mapped or,
// for kFileInFolder, when the path names a root.
std::optional<ResolvedPath> ResolveOrFail(DosWorld& dos, const std::string& dosPath, Naming naming = Naming::kAnything);

// Host directory of a mapped drive (0 = A:), nullopt when it is not mapped.
std::optional<std::string> DriveRoot(const DosWorld& dos, int drive);

// The folder of a host path ("." for a bare name, "/" for one in the root).
std::string FolderOf(const std::string& hostPath);

// Joins a host directory and a host name.
std::string Join(const std::string& directory, const std::string& name);

// Calls visit(folderFd, name) for every entry of the host folder but "." and "..",
// in the order the system gives them; 0, or the errno when the folder cannot be
// opened. The entries come straight from the system: a directory stream would ask
// for the folder's status first and take its buffer from the heap.
int ForEachEntry(const std::string& hostFolder, const std::function<void(int folderFd, const char* name)>& visit);

// Host name within hostDirectory for one DOS component: exact, then ignoring
// ASCII case, then the short alias; nullopt when none exists.
std::optional<std::string> FindHostName(DosWorld& dos, const std::string& hostDirectory, const std::string& dosName);
// The same with the directory's listing (ListDirectory) already at hand.
std::optional<std::string> FindHostName(const std::string& hostDirectory, const std::string& dosName,
                                        const std::vector<NamedEntry>& listing);

// Host path of the parsed path (existing components resolved, the rest spelt as given).
std::string Resolve(DosWorld& dos, const ParsedPath& path);
// The same, telling whether the host path is its own real place below the root:
// every component there and none of them a link.
std::string Resolve(DosWorld& dos, const ParsedPath& path, bool& withoutLinks);
// The real place of a mapped drive's root (links resolved), found once.
const std::string& RealRoot(DosWorld& dos, int drive);

// All entries of a host directory (not "." or "..") in host-name order with
// their DOS names; empty when it cannot be read (errno tells why).
std::vector<NamedEntry> ListDirectory(DosWorld& dos, const std::string& hostDirectory, int* error = nullptr);
// The DOS name of one host name in its directory.
std::string DosNameOf(DosWorld& dos, const std::string& hostDirectory, const std::string& hostName);
// The host names of a directory (not "." or "..") as the system gives them, and
// the same names in host-name order with their DOS names, for callers that keep
// a folder's names themselves.
std::vector<std::string> HostNamesOf(const std::string& hostDirectory, int* error = nullptr);
std::vector<NamedEntry> WithDosNamesOf(std::vector<std::string> hostNames);
// The capitals DOS makes of a CP437 name (a-z and the accented small letters that
// have a capital in the code page).
std::string DosCapitals(const std::string& cp437Text);

// True when the host name, in CP437, is a valid 8.3 name (any case).
bool IsShortName(const std::string& hostName);

// Reports the failure for a host errno of an operation on hostPath
// (ENOENT with a missing parent becomes "path not found").
void FailErrno(DosWorld& dos, int error, const std::string& hostPath,
               std::source_location where = std::source_location::current());

// The host folder of the work files, made on first use; "" when it cannot be made.
std::string WorkFolderHost(DosWorld& dos);
// Where work folders are made: $TMPDIR when it is an absolute path, else /tmp. A
// work folder is named "davazad-PID-UNIQUE" after the process that made it.
std::string WorkFolderBase();
// Prefix of DOS paths that lie in the work folder.
inline constexpr const char* kWorkPrefix = "\\\\DAVAZAD\\";

// Flushes a host folder so that the names made in it are on disk: 0, or the
// errno of the failure (a file system with nothing to flush to counts as flushed).
int FlushHostFolder(const std::string& hostFolder);

// True when the file's owner may not write it (the DOS read-only attribute).
bool IsReadOnlyHost(const std::string& hostPath);
// The same for an entry whose status is at hand: name is relative to the open
// folder folderFd (or a whole path with AT_FDCWD), mode its st_mode.
bool IsReadOnlyEntry(int folderFd, const std::string& name, unsigned mode);
// True when the folder that holds hostPath is read-only in that sense: like a CD or
// a write-protected diskette, no file can be created in it or deleted from it.
bool InReadOnlyFolder(const std::string& hostPath);

// The identity of the file at hostPath (links followed).
FileIdentity IdentityOfHost(const std::string& hostPath);
// The identity of a file whose status is at hand.
FileIdentity IdentityOfStat(const struct stat& st);

}  // namespace dos_host
