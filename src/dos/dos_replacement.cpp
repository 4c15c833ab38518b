// Whole-file rewrites: a new hidden file beside the target, created exclusively,
// flushed and renamed over the target, so readers see the old or the new file.
#include "dos/dos_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>

#include "dos/dos_file.h"
#include "dos/dos_host.h"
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

}  // namespace

ReplacementFile::~ReplacementFile() { Abandon(); }

bool ReplacementFile::Open(DosWorld& dos, const std::string& dosPath, std::source_location where) {
  CallSite site(dos, where, "Anlegen der neuen Fassung", dosPath);
  Abandon();
  file_.world_ = &dos;
  auto path = dos_host::ResolveOrFail(dos, dosPath, dos_host::Naming::kFileInFolder);
  if (!path) return false;
  std::string target = FollowLinks(path->host);
  if (dos_host::IsReadOnlyHost(target) || dos_host::InReadOnlyFolder(target)) {
    NoteFailureReason(dos, dos_host::IsReadOnlyHost(target) ? "die Datei ist schreibgeschützt"
                                                       : "der Ordner ist schreibgeschützt");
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
  Abandon();
  changed_ = true;
  if (!rereads_) Fail(file_.World(), failure::kPathAccess);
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

bool ReplacementFile::Publish() {
  file_.Close();
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary_.c_str());
    temporary_.clear();
    dos_host::FailErrno(file_.World(), error, target_);
    return false;
  }
  temporary_.clear();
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
