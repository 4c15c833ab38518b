// Whole-file copies: written under a private name beside the target, with the
// kernel doing the work where it can, flushed, and renamed into place without
// ever replacing a file.
#include "dos/dos_copy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_host.h"
#include "dos/dos_world.h"
#include "dos/failure.h"
#include "dos/own_files.h"

namespace {

// The kernel copies this much per call, and each piece is sent on to the disk at
// once, so that the flush at the end finds little left to write. The block copy
// moves blocks of kCopyBlock.
constexpr std::size_t kKernelChunk = std::size_t{1} << 26;
constexpr std::size_t kCopyBlock = std::size_t{1} << 17;

// The kernel declines a copy it cannot do between these two files (another file
// system, an old kernel); then the copy goes the next way.
bool Declined(int error) { return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Shares the source's blocks (XFS, btrfs): no data moves. Whatever a refused
// clone did, the copy that follows rewrites the whole length.
bool Clone(int from, int to) { return ::ioctl(to, FICLONE, from) == 0; }

// The kernel's copy from offset to the end. false with error set when it failed;
// a declined copy returns true with declined set, offset telling how far it got.
bool KernelCopy(int from, int to, off_t& offset, bool& declined, int& error) {
  declined = false;
  for (;;) {
    off_t in = offset, out = offset;
    const ssize_t n = ::copy_file_range(from, &in, to, &out, kKernelChunk, 0);
    if (n > 0) {
      ::sync_file_range(to, offset, n, SYNC_FILE_RANGE_WRITE);  // only starts the writing
      offset += n;
      continue;
    }
    if (n == 0) return true;
    if (errno == EINTR) continue;
    if (Declined(errno)) {
      declined = true;
      return true;
    }
    error = errno;
    return false;
  }
}

// Block copy from offset to the end through one buffer. On failure, error and
// whether it was the reading side.
bool BlockCopy(int from, int to, off_t offset, int& error, bool& reading) {
  std::vector<char> buffer(kCopyBlock);
  for (;;) {
    const ssize_t got = ::pread(from, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno == EISDIR ? EIO : errno;
      reading = true;
      return false;
    }
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      const ssize_t n = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), offset + done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? errno : ENOSPC;
        reading = false;
        return false;
      }
      done += n;
    }
    offset += got;
  }
}

// Gives temporary the name target unless that name exists: 0, or the errno
// (EEXIST when the name is taken).
int RenameWithoutReplacing(const std::string& temporary, const std::string& target) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (!Declined(errno)) return errno;
  // A file system without that rename: a second link under the target's name
  // fails if the name exists; then the private name goes.
  if (::link(temporary.c_str(), target.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  // Neither (no links either): the last look before a plain rename.
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return EEXIST;
  return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

bool WholeFileCopy::Create(DosWorld& dos, const std::string& targetDosPath, std::source_location where) {
  CallSite site(dos, where, "Anlegen der Kopie", targetDosPath);
  Abandon();
  auto path = dos_host::ResolveOrFail(dos, targetDosPath, dos_host::Naming::kFileInFolder);
  return path && CreateAt(dos, path->host, targetDosPath, where);
}

bool WholeFileCopy::CreateAt(DosWorld& dos, const std::string& target, const std::string& targetDosPath,
                             std::source_location where) {
  CallSite site(dos, where, "Anlegen der Kopie", targetDosPath);
  Abandon();
  file_.world_ = &dos;
  if (dos_host::InReadOnlyFolder(target)) {
    Fail(dos, failure::kAccessDenied);
    return false;
  }
  std::string candidate;
  const int fd = CreateOwnFileBeside(dos, target, "copy", candidate);
  if (fd < 0) return false;
  file_.fd_ = fd;
  file_.host_ = candidate;
  file_.dos_ = targetDosPath;
  target_ = target;
  temporary_ = candidate;
  return true;
}

bool WholeFileCopy::CopyFrom(const DosFile& source, std::source_location where) {
  CallSite site(file_.World(), where, "Kopieren", file_.DosPath());
  if (!source.IsOpen() || temporary_.empty() || !file_.IsOpen()) {
    Fail(file_.World(), failure::kBadFileName);
    return false;
  }
  if (Clone(source.fd_, file_.fd_)) return true;
  off_t offset = 0;
  bool declined = false;
  bool reading = false;
  int error = 0;
  if (KernelCopy(source.fd_, file_.fd_, offset, declined, error) &&
      (!declined || BlockCopy(source.fd_, file_.fd_, offset, error, reading)))
    return true;
  // Nothing half written stays behind, even when the failure ends the program.
  Abandon();
  dos_host::FailErrno(file_.World(), error, reading ? source.host_ : target_);
  return false;
}

WholeFileCopy::Placed WholeFileCopy::Place(FolderFlush flush, std::source_location where) {
  CallSite site(file_.World(), where, "Ablegen der Kopie", file_.DosPath());
  if (temporary_.empty() || !file_.IsOpen()) {
    Fail(file_.World(), failure::kBadFileName);
    return Placed::kFailed;
  }
  if (int error = file_.FlushQuietly()) {
    Abandon();
    dos_host::FailErrno(file_.World(), error, target_);
    return Placed::kFailed;
  }
  file_.Close();
  if (int error = RenameWithoutReplacing(temporary_, target_)) {
    Abandon();
    if (error == EEXIST) return Placed::kNameTaken;
    dos_host::FailErrno(file_.World(), error, target_);
    return Placed::kFailed;
  }
  temporary_.clear();
  if (flush == FolderFlush::kLater) return Placed::kPlaced;
  // Only a name that is on disk counts: a copy whose name may yet vanish is taken back.
  if (int error = dos_host::FlushHostFolder(dos_host::FolderOf(target_))) {
    ::unlink(target_.c_str());
    dos_host::FailErrno(file_.World(), error, target_);
    return Placed::kFailed;
  }
  return Placed::kPlaced;
}

void WholeFileCopy::Abandon() {
  file_.Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}
