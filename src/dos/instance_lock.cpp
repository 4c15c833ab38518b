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

}  // namespace

InstanceLock LockInstance(const std::string& dosPath) {
  InstanceLock lock;
  auto parsed = dos_host::Parse(dosPath);
  if (!parsed) {
    lock.held = true;
    return lock;
  }
  lock.hostPath = dos_host::Resolve(*parsed);
  lock.hostFolder = dos_host::FolderOf(lock.hostPath);
  // Kept open (and so locked) for the life of the process; not inherited by
  // outside programs.
  int fd = ::open(lock.hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(lock.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    lock.held = true;
    return lock;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    lock.holderPid = taken ? ReadPid(fd) : 0;
    ::close(fd);
    // A file system without locks cannot tell; the program goes on.
    lock.held = !taken;
    return lock;
  }
  // The number goes over the old one and a longer rest is cut off after it: a cut
  // to zero length first would make some file systems flush the file when it closes.
  const std::string pid = std::to_string(::getpid()) + "\n";
  struct stat before {};
  const bool longer = ::fstat(fd, &before) != 0 || before.st_size > static_cast<off_t>(pid.size());
  if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()) && longer &&
      ::ftruncate(fd, static_cast<off_t>(pid.size())) != 0) {
    // A lock file that cannot take the number still locks.
  }
  lock.held = true;
  return lock;
}
