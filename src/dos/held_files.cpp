#include "dos/held_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/dos_host.h"
#include "dos/dos_identity.h"
#include "dos/dos_world.h"
#include "dos/failure.h"
#include "dos/own_files.h"

bool PlanHold(DosWorld& dos, const std::string& dosPath, std::string& hostPath, std::string& heldHostPath,
              HeldPlaceNote note, std::source_location where) {
  CallSite site(dos, where, "Löschen", dosPath);
  auto path = dos_host::ResolveOrFail(dos, dosPath, dos_host::Naming::kFileInFolder);
  if (!path) return false;
  hostPath = path->host;
  const std::string folder = dos_host::FolderOf(hostPath);
  heldHostPath =
      note == HeldPlaceNote::kNow ? FreshOwnPath(dos, folder, "held") : FreshOwnPathNotedWithNext(dos, folder, "held");
  if (heldHostPath.empty()) {
    dos_host::FailErrno(dos, errno, hostPath);
    return false;
  }
  return true;
}

namespace {

bool InReadOnlyFolder(const std::string& host, HeldFolderTest* test) {
  if (!test) return dos_host::InReadOnlyFolder(host);
  const std::string folder = dos_host::FolderOf(host);
  if (test->folder != folder) {
    test->readOnly = dos_host::InReadOnlyFolder(host);
    test->folder = folder;
  }
  return test->readOnly;
}

}  // namespace

bool HoldFile(DosWorld& dos, const std::string& dosPath, const std::string& hostPath, const std::string& heldHostPath,
              HeldFolderTest* folderTest, std::source_location where) {
  CallSite site(dos, where, "Löschen", dosPath);
  const std::string& host = hostPath;
  struct stat st {};
  if (::lstat(host.c_str(), &st) != 0) {
    dos_host::FailErrno(dos, errno, host);
    return false;
  }
  // An ordinary file's status is the one its link leads to: no second look.
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && dos_host::IsReadOnlyEntry(AT_FDCWD, host, st.st_mode)) ||
      InReadOnlyFolder(host, folderTest)) {
    Fail(dos, failure::kAccessDenied);
    return false;
  }
  if (::renameat2(AT_FDCWD, host.c_str(), AT_FDCWD, heldHostPath.c_str(), RENAME_NOREPLACE) != 0) {
    dos_host::FailErrno(dos, errno, host);
    return false;
  }
  return true;
}

int RestoreHeldFile(const std::string& heldHostPath, const std::string& hostPath) {
  if (::renameat2(AT_FDCWD, heldHostPath.c_str(), AT_FDCWD, hostPath.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without that rename: a second name, then the held one goes.
  if (::link(heldHostPath.c_str(), hostPath.c_str()) != 0) return errno;
  return ::unlink(heldHostPath.c_str()) == 0 ? 0 : errno;
}

int ReleaseHeldFile(const std::string& heldHostPath) { return RemoveHostFile(heldHostPath); }

FileIdentity IdentityOfHostFile(const std::string& hostPath) { return dos_host::IdentityOfHost(hostPath); }

bool SameBytes(const std::string& hostPathA, const std::string& hostPathB) {
  const int a = ::open(hostPathA.c_str(), O_RDONLY | O_CLOEXEC);
  const int b = ::open(hostPathB.c_str(), O_RDONLY | O_CLOEXEC);
  bool same = a >= 0 && b >= 0;
  struct stat sa {
  }, sb{};
  if (same) same = ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_size == sb.st_size;
  static constexpr std::size_t kBlock = 1 << 16;
  std::string blockA(kBlock, '\0'), blockB(kBlock, '\0');
  for (off_t at = 0; same && at < sa.st_size;) {
    const ssize_t gotA = ::pread(a, blockA.data(), kBlock, at), gotB = ::pread(b, blockB.data(), kBlock, at);
    same = gotA > 0 && gotA == gotB && std::memcmp(blockA.data(), blockB.data(), static_cast<std::size_t>(gotA)) == 0;
    at += gotA;
  }
  if (a >= 0) ::close(a);
  if (b >= 0) ::close(b);
  return same;
}

int RemoveHostFile(const std::string& hostPath) { return ::unlink(hostPath.c_str()) == 0 ? 0 : errno; }

int FlushHostFolderOf(const std::string& hostPath) { return dos_host::FlushHostFolder(dos_host::FolderOf(hostPath)); }
