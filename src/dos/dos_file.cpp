// Files addressed by DOS paths: open, read, write, times, delete, rename and the
// read-only attribute. A file without the owner's write bit is read-only as on
// DOS: it is not opened for writing, not deleted and not replaced, whoever runs.
#include "dos/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "dos/dos_file_time.h"
#include "dos/dos_host.h"
#include "dos/dos_world.h"
#include "dos/failure.h"

namespace {

// The host path of dosPath (failure 76 when it lies on no drive).
bool ResolveOrFail(DosWorld& dos, const std::string& dosPath, std::string& host) {
  auto path = dos_host::ResolveOrFail(dos, dosPath);
  if (path) host = std::move(path->host);
  return path.has_value();
}

// Resolves dosPath and reads its status (lstat when the link itself is meant).
bool ResolveAndStat(DosWorld& dos, const std::string& dosPath, std::string& host, struct stat& st,
                    bool linkItself = false) {
  if (!ResolveOrFail(dos, dosPath, host)) return false;
  if ((linkItself ? ::lstat(host.c_str(), &st) : ::stat(host.c_str(), &st)) != 0) {
    dos_host::FailErrno(dos, errno, host);
    return false;
  }
  return true;
}

bool Exists(const std::string& host) {
  struct stat st {};
  return ::lstat(host.c_str(), &st) == 0;
}

}  // namespace

DosFile::DosFile(DosFile&& other) noexcept
    : world_(other.world_),
      fd_(std::exchange(other.fd_, -1)),
      host_(std::move(other.host_)),
      dos_(std::move(other.dos_)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    Close();
    world_ = other.world_;
    fd_ = std::exchange(other.fd_, -1);
    host_ = std::move(other.host_);
    dos_ = std::move(other.dos_);
  }
  return *this;
}

DosFile::~DosFile() { Close(); }

DosWorld& DosFile::World() const {
  // Only a file that was never opened has none: a fault of the program itself.
  if (!world_) throw std::logic_error("eine Dateioperation auf einer Datei, die nie geöffnet wurde");
  return *world_;
}

void DosFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool DosFile::Open(DosWorld& dos, const std::string& dosPath, Mode mode, std::source_location where) {
  CallSite site(dos, where, "Öffnen", dosPath);
  Close();
  std::string host;
  world_ = &dos;
  if (!ResolveOrFail(dos, dosPath, host) || !OpenHost(dos, host, mode)) return false;
  dos_ = dosPath;
  return true;
}

bool DosFile::OpenHost(DosWorld& dos, const std::string& hostPath, Mode mode) {
  Close();
  world_ = &dos;
  int flags = O_CLOEXEC;
  switch (mode) {
    case kRead: flags |= O_RDONLY; break;
    case kWrite: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case kAppend: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    case kReadWrite: flags |= O_RDWR | O_CREAT; break;
    case kCreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
  }
  if (mode != kRead && mode != kCreateNew && dos_host::IsReadOnlyHost(hostPath)) {
    NoteFailureReason(dos, "die Datei ist schreibgeschützt");
    Fail(dos, failure::kAccessDenied);
    return false;
  }
  struct stat existing {};
  bool creates = mode != kRead && ::stat(hostPath.c_str(), &existing) != 0;
  if (creates && dos_host::InReadOnlyFolder(hostPath)) {
    NoteFailureReason(dos, "der Ordner ist schreibgeschützt");
    Fail(dos, failure::kAccessDenied);
    return false;
  }
  int fd = ::open(hostPath.c_str(), flags, 0666);
  if (fd < 0) {
    dos_host::FailErrno(dos, errno, hostPath);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    Fail(dos, failure::kAccessDenied);
    return false;
  }
  fd_ = fd;
  host_ = hostPath;
  dos_.clear();
  return true;
}

std::size_t DosFile::Read(void* buffer, std::size_t count, std::source_location where) {
  CallSite site(World(), where, "Lesen", dos_);
  return ReadFrom(-1, buffer, count);
}

std::size_t DosFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count, std::source_location where) {
  CallSite site(World(), where, "Lesen", dos_);
  return ReadFrom(static_cast<std::int64_t>(offset), buffer, count);
}

// Reads at the current position (offset < 0) or at offset, until count bytes or the end.
std::size_t DosFile::ReadFrom(std::int64_t offset, void* buffer, std::size_t count) {
  if (fd_ < 0) {
    Fail(World(), failure::kBadFileName);
    return 0;
  }
  std::size_t done = 0;
  while (done < count) {
    char* into = static_cast<char*>(buffer) + done;
    ssize_t n = offset < 0 ? ::read(fd_, into, count - done)
                           : ::pread(fd_, into, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      dos_host::FailErrno(World(), errno == EISDIR ? EIO : errno, host_);
      return done;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool DosFile::Write(const void* buffer, std::size_t count, std::source_location where) {
  CallSite site(World(), where, "Schreiben", dos_);
  if (fd_ < 0) {
    Fail(World(), failure::kBadFileName);
    return false;
  }
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      dos_host::FailErrno(World(), n < 0 ? errno : ENOSPC, host_);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool DosFile::WriteGathered(const std::vector<std::string_view>& pieces, std::source_location where) {
  CallSite site(World(), where);
  if (fd_ < 0) {
    Fail(World(), failure::kBadFileName);
    return false;
  }
  std::vector<iovec> batch;
  std::size_t piece = 0;
  std::size_t offset = 0;  // bytes of pieces[piece] already written
  while (piece < pieces.size()) {
    batch.clear();
    for (std::size_t k = piece; k < pieces.size() && batch.size() < IOV_MAX; ++k) {
      const std::string_view rest = pieces[k].substr(k == piece ? offset : 0);
      if (!rest.empty()) batch.push_back({const_cast<char*>(rest.data()), rest.size()});
    }
    if (batch.empty()) break;
    ssize_t n = ::writev(fd_, batch.data(), static_cast<int>(batch.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      dos_host::FailErrno(World(), n < 0 ? errno : ENOSPC, host_);
      return false;
    }
    // Past the pieces written whole, into the one written in part.
    for (std::size_t left = static_cast<std::size_t>(n); piece < pieces.size();) {
      const std::size_t rest = pieces[piece].size() - offset;
      if (left < rest) {
        offset += left;
        break;
      }
      left -= rest;
      ++piece;
      offset = 0;
    }
  }
  return true;
}

bool DosFile::Seek(std::uint64_t offset, std::source_location where) {
  CallSite site(World(), where, "Positionieren", dos_);
  if (fd_ < 0 || ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    Fail(World(), fd_ < 0 ? failure::kBadFileName : failure::kBadName);
    return false;
  }
  return true;
}

std::uint64_t DosFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

bool DosFile::Sync(std::source_location where) {
  if (fd_ < 0) return false;
  CallSite site(World(), where, "Sichern auf den Datenträger", dos_);
  if (int error = FlushQuietly()) {
    dos_host::FailErrno(World(), error, host_);
    return false;
  }
  return true;
}

int DosFile::FlushQuietly() const {
  if (fd_ < 0) return EBADF;
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

bool DosFile::GetTime(DosFileTime& time) const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    Fail(World(), failure::kBadFileName);
    return false;
  }
  time = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return true;
}

bool DosFile::SetTime(const DosFileTime& time) {
  timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)}};
  if (fd_ < 0 || ::futimens(fd_, times) != 0) {
    if (fd_ < 0)
      Fail(World(), failure::kBadFileName);
    else
      dos_host::FailErrno(World(), errno, host_);
    return false;
  }
  return true;
}

bool DeleteFile(DosWorld& dos, const std::string& dosPath, std::source_location where) {
  CallSite site(dos, where, "Löschen", dosPath);
  std::string host;
  struct stat st {};
  if (!ResolveAndStat(dos, dosPath, host, st, true)) return false;
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && dos_host::IsReadOnlyHost(host)) ||
      dos_host::InReadOnlyFolder(host)) {
    Fail(dos, failure::kAccessDenied);
    return false;
  }
  if (::unlink(host.c_str()) != 0) {
    dos_host::FailErrno(dos, errno, host);
    return false;
  }
  return true;
}

bool RenameFile(DosWorld& dos, const std::string& fromDosPath, const std::string& toDosPath,
                std::source_location where) {
  CallSite site(dos, where, "Umbenennen", fromDosPath);
  std::string from, to;
  if (!ResolveOrFail(dos, fromDosPath, from) || !ResolveOrFail(dos, toDosPath, to)) return false;
  if (!Exists(from)) {
    dos_host::FailErrno(dos, ENOENT, from);
    return false;
  }
  if (Exists(to)) {
    Fail(dos, failure::kFileExists);
    return false;
  }
  if (dos_host::InReadOnlyFolder(from) || dos_host::InReadOnlyFolder(to)) {
    Fail(dos, failure::kAccessDenied);
    return false;
  }
  // Never replaces a file that appeared in the meantime.
  int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result != 0 && (errno == EINVAL || errno == ENOSYS)) result = ::rename(from.c_str(), to.c_str());
  if (result != 0) {
    dos_host::FailErrno(dos, errno, to);
    return false;
  }
  return true;
}

bool SetReadOnly(DosWorld& dos, const std::string& dosPath, bool readOnly, std::source_location where) {
  CallSite site(dos, where, "Setzen des Schreibschutzes", dosPath);
  std::string host;
  struct stat st {};
  if (!ResolveAndStat(dos, dosPath, host, st)) return false;
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
  if (::chmod(host.c_str(), mode) != 0) {
    dos_host::FailErrno(dos, errno, host);
    return false;
  }
  return true;
}

bool GetFileTime(DosWorld& dos, const std::string& dosPath, DosFileTime& time, std::source_location where) {
  CallSite site(dos, where, "Lesen des Dateidatums", dosPath);
  std::string host;
  struct stat st {};
  if (!ResolveAndStat(dos, dosPath, host, st)) return false;
  time = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return true;
}

namespace {
bool SetHostTime(DosWorld& dos, const std::string& dosPath, const timespec& modification) {
  std::string host;
  if (!ResolveOrFail(dos, dosPath, host)) return false;
  timespec times[2] = {{0, UTIME_OMIT}, modification};
  if (::utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) {
    dos_host::FailErrno(dos, errno, host);
    return false;
  }
  return true;
}
}  // namespace

bool SetFileTime(DosWorld& dos, const std::string& dosPath, const DosFileTime& time, std::source_location where) {
  CallSite site(dos, where, "Setzen des Dateidatums", dosPath);
  return SetHostTime(dos, dosPath, {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)});
}

bool TouchFile(DosWorld& dos, const std::string& dosPath, std::source_location where) {
  CallSite site(dos, where, "Erneuern des Dateidatums", dosPath);
  return SetHostTime(dos, dosPath, {0, UTIME_NOW});
}
