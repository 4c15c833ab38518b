#include "dos/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "dos/dos_host.h"

namespace {

int ReadPid(int fd) {
  char buffer[32] = {};
  const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
  return got > 0 ? std::atoi(buffer) : 0;
}

InstanceLock& Failed(InstanceLock& lock, const char* step, int error) {
  lock.outcome = InstanceLock::Outcome::kFailed;
  lock.step = step;
  lock.error = error;
  return lock;
}

// The number goes over the old one and a longer rest is cut off after it: a cut
// to zero length first would make some file systems flush the file when it closes.
// A lock file that cannot take the number (a full disk, a read-only one) still locks.
void WritePid(int fd) {
  const std::string pid = std::to_string(::getpid()) + "\n";
  struct stat before {};
  const bool longer = ::fstat(fd, &before) != 0 || before.st_size > static_cast<off_t>(pid.size());
  if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()) && longer)
    (void)::ftruncate(fd, static_cast<off_t>(pid.size()));
}

}  // namespace

InstanceLock LockInstance(DosWorld& dos, const std::string& dosPath) {
  InstanceLock lock;
  auto parsed = dos_host::Parse(dos, dosPath);
  if (!parsed || parsed->components.empty()) return Failed(lock, "anlegen", 0);
  lock.hostPath = dos_host::Resolve(dos, *parsed);
  lock.hostFolder = dos_host::FolderOf(lock.hostPath);
  // Kept open (and so locked) for the life of the process; not inherited by
  // outside programs. A file that cannot be opened for writing locks as well
  // when it can be read: the lock is the system's, not the file's content.
  int fd = ::open(lock.hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const bool writable = fd >= 0;
  if (fd < 0) {
    const int createError = errno;
    if (createError != EACCES && createError != EPERM && createError != EROFS)
      return Failed(lock, "anlegen", createError);
    fd = ::open(lock.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return Failed(lock, "anlegen", createError);
    if (fd < 0) return Failed(lock, "öffnen", errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return Failed(lock, "öffnen", error);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error != EWOULDBLOCK) {
      ::close(fd);
      return Failed(lock, "sperren", error);
    }
    lock.outcome = InstanceLock::Outcome::kTaken;
    lock.holderPid = ReadPid(fd);
    ::close(fd);
    return lock;
  }
  if (writable) WritePid(fd);
  lock.outcome = InstanceLock::Outcome::kHeld;
  return lock;
}
