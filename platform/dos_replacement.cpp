// Whole-file rewrites: a new hidden file beside the target, created exclusively,
// flushed and renamed over the target, so readers see the old or the new file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <thread>

#include "platform/dos_fs.h"
#include "platform/dos_host.h"
#include "platform/failure.h"

ReplacementFile::~ReplacementFile() { Abandon(); }

bool ReplacementFile::Open(const std::string& dosPath, std::source_location where) {
  CallSite site(where);
  Abandon();
  auto parsed = dos_host::Parse(dosPath);
  if (!parsed || parsed->components.empty()) {
    Fail(failure::kPathNotFound);
    return false;
  }
  std::string target = dos_host::Resolve(*parsed);
  if (dos_host::IsReadOnlyHost(target) || dos_host::InReadOnlyFolder(target)) {
    Fail(failure::kAccessDenied);
    return false;
  }
  std::size_t slash = target.rfind('/');
  std::string directory = target.substr(0, slash == 0 ? 1 : slash);
  std::string name = target.substr(slash + 1);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = dos_host::Join(directory, "." + name + "." + std::to_string(random() % 1000000) + ".new");
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      dos_host::FailErrno(errno, candidate);
      return false;
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    file_.fd_ = fd;
    file_.host_ = candidate;
    target_ = target;
    temporary_ = candidate;
    return true;
  }
  Fail(failure::kFileExists);
  return false;
}

bool ReplacementFile::Write(std::string_view bytes, std::source_location where) {
  CallSite site(where);
  return file_.Write(bytes.data(), bytes.size());
}

bool ReplacementFile::Flush(std::source_location where) {
  CallSite site(where);
  if (temporary_.empty() || !file_.IsOpen()) {
    Fail(failure::kBadFileName);
    return false;
  }
  return file_.Sync();
}

bool ReplacementFile::Commit(std::source_location where) {
  CallSite site(where);
  if (temporary_.empty() || !file_.IsOpen()) {
    Fail(failure::kBadFileName);
    return false;
  }
  if (!file_.Sync()) return false;
  return Publish();
}

bool ReplacementFile::Publish() {
  file_.Close();
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary_.c_str());
    temporary_.clear();
    dos_host::FailErrno(error, target_);
    return false;
  }
  temporary_.clear();
  std::size_t slash = target_.rfind('/');
  std::string directory = target_.substr(0, slash == 0 ? 1 : slash);
  int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);  // the rename itself reaches the disk
    ::close(dirFd);
  }
  return true;
}

bool ReplacementFile::KeepBackup(const std::string& backupHost) {
  std::random_device random;
  std::string link = backupHost + "." + std::to_string(random() % 1000000) + ".lnk";
  if (::link(target_.c_str(), link.c_str()) == 0) {
    if (::rename(link.c_str(), backupHost.c_str()) == 0) return true;
    int error = errno;
    ::unlink(link.c_str());
    dos_host::FailErrno(error, backupHost);
    return false;
  }
  // No links here: a flushed copy of the old file.
  DosFile old;
  if (!old.OpenHost(target_, DosFile::kRead)) return false;
  ReplacementFile copy;
  copy.target_ = backupHost;
  copy.temporary_ = link;
  if (!copy.file_.OpenHost(link, DosFile::kCreateNew)) {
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
  CallSite site(where);
  if (temporary_.empty() || !file_.IsOpen()) {
    Fail(failure::kBadFileName);
    return false;
  }
  auto parsed = dos_host::Parse(backupDosPath);
  if (!parsed || parsed->components.empty()) {
    Fail(failure::kPathNotFound);
    return false;
  }
  // Flushing the new file and renaming the old one into the backup (which frees
  // the older backup) both wait on the disk and do not depend on each other, so the
  // flush runs beside the backup. A failure is reported here, in this thread.
  int flushError = 0;
  {
    std::jthread flush([this, &flushError] { flushError = file_.FlushQuietly(); });
    if (!KeepBackup(dos_host::Resolve(*parsed))) return false;
  }
  if (flushError) {
    dos_host::FailErrno(flushError, file_.HostName());
    return false;
  }
  return Publish();
}

void ReplacementFile::Abandon() {
  file_.Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}
