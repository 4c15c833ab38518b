// Whole-file rewrites: a new hidden file beside the target, created exclusively,
// flushed and renamed over the target, so readers see the old or the new file.
#include "dos/dos_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "dos/dos_file.h"
#include "dos/dos_host.h"
#include "dos/dos_identity.h"
#include "dos/dos_world.h"
#include "dos/failure.h"
#include "dos/own_files.h"

namespace {

// The file a path finally names: symbolic links are followed (a link to a missing
// file gives the missing file's path), so that the link itself stays.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string to(PATH_MAX, '\0');
    ssize_t length = ::readlink(path.c_str(), to.data(), to.size());
    if (length <= 0) return path;
    to.resize(static_cast<std::size_t>(length));
    path = to[0] == '/' ? to : dos_host::Join(dos_host::FolderOf(path), to);
  }
  return path;
}

// The new file takes over the old one's owner, group and mode. Only root may give
// a file away; others keep at least the group when they belong to it. The new
// file was made with no more rights than the old one has, so a mode that cannot
// be set leaves it at most as open as the old one; 0, or the errno when it would
// be more open (and must not replace it).
int TakeOverOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  if (::fchmod(fd, old.st_mode & 07777) == 0) return 0;  // after fchown, which may clear set-id bits
  const int error = errno;
  struct stat now {};
  if (::fstat(fd, &now) != 0) return error;
  return (now.st_mode & 07777 & ~(old.st_mode & 07777)) == 0 ? 0 : error;
}

// How long the replacement waits for other programs that have the old version
// open for writing: before the new file takes the name (then the file counts as
// changed), and after it for one that opened the old version just before.
constexpr int kWaitBeforeMs = 2000;
constexpr int kWaitAfterMs = 10000;
constexpr int kWaitStepMs = 10;

}  // namespace

// The version of the file that the new one replaces, open for reading. While the
// new file takes the name the replacement holds a read lease on it: the system
// grants one only while no other program has the file open for writing, and
// holds up any program that opens it for writing until the lease is let go.
class ReplacementFile::OldVersion {
 public:
  ~OldVersion() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Opens the file at hostPath: false unless it is still the expected version.
  bool Open(const std::string& hostPath, const FileIdentity& expected) {
    fd_ = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
    identity_ = dos_host::IdentityOfStat(st);
    carried_ = identity_.size;
    // The lease's break is told by a signal that is ignored unless handled.
    ::fcntl(fd_, F_SETSIG, SIGURG);
    return identity_ == expected;
  }
  // Takes the lease, waiting for writers to close the file; false when one kept
  // it open. Where leases cannot be had (another owner's file, a file system
  // without them) the replacement goes on without.
  bool Lease() {
    for (int waited = 0; waited <= kWaitBeforeMs; waited += kWaitStepMs) {
      if (::fcntl(fd_, F_SETLEASE, F_RDLCK) == 0) return leased_ = true;
      if (errno != EAGAIN) return true;
      ::usleep(kWaitStepMs * 1000);
    }
    return false;
  }
  void LetGo() {
    if (leased_) ::fcntl(fd_, F_SETLEASE, F_UNLCK);
    leased_ = false;
  }
  // True when something was appended to the old version after it was read.
  bool CarriedAny() const { return carried_ > identity_.size; }
  // True when the name path is this version's.
  bool IsAt(const std::string& path) const {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_dev == identity_.device && st.st_ino == identity_.inode;
  }
  // Appends what was written to the old version past what was read to the new
  // file, until no other program has the old version open for writing. 0 or the
  // errno (ESTALE when the old version was cut short: not an append).
  int CarryOverTo(int newFd) {
    const int flags = ::fcntl(newFd, F_GETFL);
    if (flags < 0 || ::fcntl(newFd, F_SETFL, flags | O_APPEND) != 0) return errno;
    for (int waited = 0;; waited += kWaitStepMs) {
      const bool alone = ::fcntl(fd_, F_SETLEASE, F_RDLCK) == 0;
      const int leaseError = alone ? 0 : errno;
      if (alone) ::fcntl(fd_, F_SETLEASE, F_UNLCK);
      if (const int error = CarryOnce(newFd)) return error;
      if (alone || leaseError != EAGAIN || waited >= kWaitAfterMs) return 0;
      ::usleep(kWaitStepMs * 1000);
    }
  }

 private:
  int CarryOnce(int newFd) {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return errno;
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (size < carried_) return ESTALE;
    std::string block(1 << 16, '\0');
    while (carried_ < size) {
      const ssize_t got = ::pread(fd_, block.data(), std::min<std::uint64_t>(block.size(), size - carried_),
                                  static_cast<off_t>(carried_));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return got < 0 ? errno : EIO;
      for (ssize_t done = 0; done < got;) {
        const ssize_t n = ::write(newFd, block.data() + done, static_cast<std::size_t>(got - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += n;
      }
      carried_ += static_cast<std::uint64_t>(got);
    }
    return 0;
  }
  int fd_ = -1;
  bool leased_ = false;
  FileIdentity identity_;
  std::uint64_t carried_ = 0;
};

ReplacementFile::~ReplacementFile() { Abandon(); }

bool ReplacementFile::Open(DosWorld& dos, const std::string& dosPath, std::source_location where) {
  CallSite site(dos, where, "Anlegen der neuen Fassung", dosPath);
  Abandon();
  file_.world_ = &dos;
  auto path = dos_host::ResolveOrFail(dos, dosPath, dos_host::Naming::kFileInFolder);
  if (!path) return false;
  std::string target = FollowLinks(path->host);
  if (dos_host::IsReadOnlyHost(target) || dos_host::InReadOnlyFolder(target)) {
    NoteFailureReason(
        dos, dos_host::IsReadOnlyHost(target) ? "die Datei ist schreibgeschützt" : "der Ordner ist schreibgeschützt");
    Fail(dos, failure::kAccessDenied);
    return false;
  }
  // The new file is one of the program's own, so that a later run can remove it
  // if this one is killed before the rename.
  std::string candidate;
  struct stat st {};
  const bool replacing = ::stat(target.c_str(), &st) == 0;
  const int fd = CreateOwnFileBeside(dos, target, "new", candidate, replacing ? (st.st_mode & 0777) : 0666);
  if (fd < 0) return false;
  if (const int error = replacing ? TakeOverOwnerAndMode(fd, st) : 0) {
    ::close(fd);
    ::unlink(candidate.c_str());
    dos_host::FailErrno(dos, error, target);
    return false;
  }
  file_.fd_ = fd;
  file_.host_ = candidate;
  file_.dos_ = dosPath;
  target_ = target;
  temporary_ = candidate;
  expected_ = dos_host::IdentityOfHost(target);
  rereads_ = false;
  changed_ = false;
  return true;
}

bool ReplacementFile::RefuseWhenChanged() {
  if (dos_host::IdentityOfHost(target_) == expected_) return false;
  GiveUpChanged();
  return true;
}

bool ReplacementFile::Write(std::string_view bytes, std::source_location where) {
  CallSite site(file_.World(), where, "Schreiben der neuen Fassung", file_.DosPath());
  return file_.Write(bytes.data(), bytes.size());
}

bool ReplacementFile::WriteGathered(const std::vector<std::string_view>& pieces, std::source_location where) {
  CallSite site(file_.World(), where, "Schreiben der neuen Fassung", file_.DosPath());
  return file_.WriteGathered(pieces);
}

bool ReplacementFile::Flush(std::source_location where) {
  CallSite site(file_.World(), where, "Sichern der neuen Fassung", file_.DosPath());
  if (temporary_.empty() || !file_.IsOpen()) {
    Fail(file_.World(), failure::kBadFileName);
    return false;
  }
  return file_.Sync();
}

bool ReplacementFile::Commit(std::source_location where) {
  CallSite site(file_.World(), where, "Ersetzen", file_.DosPath());
  if (temporary_.empty() || !file_.IsOpen()) {
    Fail(file_.World(), failure::kBadFileName);
    return false;
  }
  if (!file_.Sync() || RefuseWhenChanged()) return false;
  return Publish();
}

bool ReplacementFile::GiveUpChanged() {
  Abandon();
  changed_ = true;
  if (!rereads_) Fail(file_.World(), failure::kPathAccess);
  return false;
}

bool ReplacementFile::Publish() {
  // The old version stays open: what another program appends to it until no one
  // has it open for writing any more is carried over to the new one.
  OldVersion old;
  if (expected_.exists && (!old.Open(target_, expected_) || !old.Lease())) return GiveUpChanged();
  // Exchanged with the old version, the new file takes the name and the old
  // version keeps the new file's private name, so a version that took the name
  // since the check above is not lost. Where the system cannot exchange names,
  // the new file is renamed over the old one.
  bool exchanged = false;
  if (expected_.exists && ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0)
    exchanged = true;
  else if (expected_.exists
               ? ::rename(temporary_.c_str(), target_.c_str()) != 0
               : ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
    const int error = errno;
    if (error == EEXIST) return GiveUpChanged();  // a file of that name came meanwhile
    Abandon();
    dos_host::FailErrno(file_.World(), error, target_);
    return false;
  }
  old.LetGo();
  if (exchanged && !old.IsAt(temporary_)) {
    // Someone else's version took the name after the check: it gets it back.
    ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE);
    return GiveUpChanged();
  }
  const int carried = expected_.exists ? old.CarryOverTo(file_.fd_) : 0;
  if (exchanged) ::unlink(temporary_.c_str());
  temporary_.clear();
  // What was carried over reaches the disk before anyone goes on from it.
  const int flushed = carried || !old.CarriedAny() ? 0 : file_.FlushQuietly();
  file_.Close();
  if (carried || flushed) {
    dos_host::FailErrno(file_.World(), carried ? carried : flushed, target_);
    return false;
  }
  // The rename itself reaches the disk. The new file has its name either way, but
  // one that may yet vanish with a power cut is not a replacement to go on from.
  // Nor is it one that did not happen, as every caller that handles a failure
  // would take it: the failure is never an expected one, and the program ends
  // (or the command) with its entry in the error log, the next start finishing or
  // undoing what was under way.
  if (const int error = dos_host::FlushHostFolder(dos_host::FolderOf(target_))) {
    NameFailingStep(file_.World(), "Sichern des Verzeichnisses nach dem Ersetzen");
    ExpectedFailureScope unexpected(file_.World(), 0);
    dos_host::FailErrno(file_.World(), error, target_);
    return false;
  }
  return true;
}

bool ReplacementFile::KeepBackup(const std::string& backupHost) {
  std::string link = FreshOwnPath(file_.World(), dos_host::FolderOf(backupHost), "lnk");
  if (::link(target_.c_str(), link.c_str()) == 0) {
    if (::rename(link.c_str(), backupHost.c_str()) == 0) return true;
    int error = errno;
    ::unlink(link.c_str());
    dos_host::FailErrno(file_.World(), error, backupHost);
    return false;
  }
  // No links here: a flushed copy of the old file.
  DosFile old;
  if (!old.OpenHost(file_.World(), target_, DosFile::kRead)) return false;
  ReplacementFile copy;
  copy.target_ = backupHost;
  copy.temporary_ = link;
  copy.expected_ = dos_host::IdentityOfHost(backupHost);  // an older backup goes
  if (!copy.file_.OpenHost(file_.World(), link, DosFile::kCreateNew)) {
    copy.temporary_.clear();
    return false;
  }
  std::string block(64 * 1024, '\0');
  for (;;) {
    std::size_t got = old.Read(block.data(), block.size());
    if (got == 0) break;
    if (!copy.file_.Write(block.data(), got)) return false;
  }
  return copy.Commit();
}

bool ReplacementFile::CommitWithBackup(const std::string& backupDosPath, std::source_location where) {
  CallSite site(file_.World(), where, "Ersetzen mit Sicherung", file_.DosPath());
  if (temporary_.empty() || !file_.IsOpen()) {
    Fail(file_.World(), failure::kBadFileName);
    return false;
  }
  auto backup = dos_host::ResolveOrFail(file_.World(), backupDosPath, dos_host::Naming::kFileInFolder);
  if (!backup) return false;
  if (RefuseWhenChanged()) return false;
  // Flushing the new file and renaming the old one into the backup (which frees
  // the older backup) both wait on the disk and do not depend on each other: the
  // disk starts writing the new file before the backup is made, and the flush
  // afterwards waits for what is still under way. A second thread would cost more
  // than the flush itself where the folder lies in memory.
  ::sync_file_range(file_.fd_, 0, 0, SYNC_FILE_RANGE_WRITE);  // only a start: the flush reports errors
  if (!KeepBackup(backup->host)) return false;
  if (const int flushError = file_.FlushQuietly()) {
    dos_host::FailErrno(file_.World(), flushError, file_.HostName());
    return false;
  }
  if (RefuseWhenChanged()) return false;
  return Publish();
}

void ReplacementFile::Abandon() {
  file_.Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}
