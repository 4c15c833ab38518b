// Operations on a folder as a whole: the write test and the folder flush. The
// flush is the one every replacement and copy ends with.
#include "dos/dos_folders.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "dos/dos_host.h"
#include "dos/dos_paths.h"
#include "dos/failure.h"
#include "dos/own_files.h"

int dos_host::FlushHostFolder(const std::string& hostFolder) {
  const int fd = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  ::close(fd);
  return error;
}

bool FlushFolderOf(DosWorld& dos, const std::string& dosPath, std::source_location where) {
  CallSite site(dos, where, "Schreiben des Verzeichnisses", dosPath);
  auto parsed = dos_host::Parse(dos, dosPath);
  if (!parsed || parsed->components.empty()) {
    Fail(dos, failure::kPathNotFound);
    return false;
  }
  // Only the folder is looked up: the name in it may be gone already (a file held
  // under another name), and looking for another spelling of it would read the folder.
  const bool toFolder = parsed->trailingSeparator;
  if (!toFolder) parsed->components.pop_back();
  const std::string resolved = dos_host::Resolve(dos, *parsed);
  const std::string folder = dos_host::FolderOf(toFolder ? resolved : dos_host::Join(resolved, "-"));
  if (int error = dos_host::FlushHostFolder(folder)) {
    dos_host::FailErrno(dos, error, folder);
    return false;
  }
  return true;
}

bool ProbeWritable(DosWorld& dos, const std::string& dosDirectory, std::source_location where) {
  CallSite site(dos, where, "Schreibtest", dosDirectory);
  auto path = dos_host::ResolveOrFail(dos, dosDirectory.empty() ? std::string(".") : dosDirectory);
  if (!path) return false;
  const std::string& folder = path->host;
  if (dos_host::IsReadOnlyHost(folder)) {
    NoteFailureReason(dos, "der Ordner ist schreibgeschützt");
    Fail(dos, failure::kAccessDenied);
    return false;
  }
  std::string probe;
  const int fd = CreateOwnFile(dos, folder, "probe", probe);
  if (fd < 0) {
    dos_host::FailErrno(dos, errno, folder);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::optional<std::uint64_t> FreeSpaceOf(DosWorld& dos, const std::string& dosPath) {
  const auto host = HostPath(dos, dosPath);
  struct statvfs space {};
  if (!host || ::statvfs(host->c_str(), &space) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
}
