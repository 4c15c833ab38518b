#include "dos/page_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "dos/dos_host.h"
#include "dos/failure.h"

namespace fs = std::filesystem;

namespace {

// The file that marks the folder of the sets as made by this program.
const std::string kMarkName = ".davazad-pages";

std::string Reason(const std::string& path, int error) { return path + ": " + SystemReason(error); }

bool AllDigits(const std::string& text) {
  return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

bool ReadAll(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char block[1 << 16];
  ssize_t n;
  while ((n = ::read(fd, block, sizeof block)) > 0) bytes.append(block, static_cast<std::size_t>(n));
  ::close(fd);
  return n == 0;
}

}  // namespace

PageSet::~PageSet() {
  if (!published_) Abandon();
}

void PageSet::Abandon() {
  if (newFd_ >= 0) ::close(newFd_);
  newFd_ = -1;
  if (!folder_.empty()) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
    folder_.clear();
  }
}

std::optional<PageSet::Refusal> PageSet::Begin(const std::string& outDir) {
  std::error_code ec;
  fs::path out = fs::absolute(outDir, ec).lexically_normal();
  if (ec) return Refusal{Reason(outDir, ec.value())};
  if (!out.has_filename()) out = out.parent_path();
  outDir_ = out.string();
  const std::string base = out.filename().string();
  sets_ = outDir_ + ".pages";
  struct stat st {};
  if (::lstat(outDir_.c_str(), &st) == 0) {
    std::string target(4096, '\0');
    const ssize_t n = S_ISLNK(st.st_mode) ? ::readlink(outDir_.c_str(), target.data(), target.size()) : -1;
    if (n > 0) target.resize(static_cast<std::size_t>(n));
    const std::string prefix = base + ".pages/";
    if (n <= 0 || target.rfind(prefix, 0) != 0 || !AllDigits(target.substr(prefix.size())))
      return Refusal{outDir_ + " ist schon da und ist kein Verweis auf die Seiten eines früheren Laufs (" + sets_ +
                         "/...): bitte einen neuen Namen angeben",
                     true};
    current_ = sets_ + "/" + target.substr(prefix.size());
  } else if (errno != ENOENT) {
    return Refusal{Reason(outDir_, errno)};
  }
  // The sets folder is the program's own, marked as such: one that someone else
  // made under that name is left alone, since every other set in it is removed.
  const std::string mark = sets_ + "/" + kMarkName;
  if (::mkdir(sets_.c_str(), 0755) == 0) {
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Refusal{Reason(mark, errno)};
    ::close(fd);
  } else if (errno != EEXIST) {
    return Refusal{Reason(sets_, errno)};
  } else if (::lstat(mark.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return Refusal{sets_ + " ist schon da und ist kein Verzeichnis der Seiten von davazad html (" + kMarkName +
                       " fehlt): bitte einen neuen Namen angeben",
                   true};
  }
  // What earlier runs left beside the set in use: the set they replaced, a set or
  // a link of a run cut short.
  unsigned long highest = 0;
  for (const auto& entry : fs::directory_iterator(sets_, ec)) {
    const std::string name = entry.path().filename().string();
    if (AllDigits(name)) highest = std::max(highest, std::stoul(name));
    if (entry.path().string() == current_ || !(AllDigits(name) || name.rfind(".new-", 0) == 0)) continue;
    std::error_code removal;
    fs::remove_all(entry.path(), removal);
  }
  if (ec) return Refusal{Reason(sets_, ec.value())};
  for (unsigned long number = highest + 1;; ++number) {
    const std::string folder = sets_ + "/" + std::to_string(number);
    if (::mkdir(folder.c_str(), 0755) == 0) {
      folder_ = folder;
      break;
    }
    if (errno != EEXIST) return Refusal{Reason(folder, errno)};
  }
  newFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (newFd_ < 0) return Refusal{Reason(folder_, errno)};
  return std::nullopt;
}

std::optional<std::string> PageSet::Previous(const std::string& name) const {
  std::string bytes;
  if (current_.empty() || !ReadAll(current_ + "/" + name, bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::string> PageSet::Put(const std::string& name, const std::string& bytes) {
  if (const auto old = Previous(name); old && *old == bytes) {
    if (::linkat(AT_FDCWD, (current_ + "/" + name).c_str(), newFd_, name.c_str(), 0) == 0) {
      ++kept_;
      return std::nullopt;
    }
  }
  const std::string path = folder_ + "/" + name;
  const int fd = ::openat(newFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Reason(path, errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Reason(path, error);
    }
    done += static_cast<std::size_t>(n);
  }
  // The disk starts writing the page now; Publish waits for all of them at once.
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  if (::close(fd) != 0) return Reason(path, errno);
  ++written_;
  return std::nullopt;
}

std::optional<std::string> PageSet::Publish() {
  // One flush of the file system for every page and the folder: a flush per page
  // would wait for the disk a thousand times. A page the disk failed to write is
  // reported here, and the old set stays.
  if (::syncfs(newFd_) != 0) return Reason(folder_, errno);
  const fs::path out(outDir_);
  const std::string link = sets_ + "/.new-" + std::to_string(::getpid());
  ::unlink(link.c_str());
  const std::string target = out.filename().string() + ".pages/" + fs::path(folder_).filename().string();
  // The link is made in the sets folder and named relative to OUTDIR's folder, so
  // it is renamed to OUTDIR's place within one file system.
  if (::symlink(target.c_str(), link.c_str()) != 0) return Reason(link, errno);
  if (::rename(link.c_str(), outDir_.c_str()) != 0) {
    const int error = errno;
    ::unlink(link.c_str());
    return Reason(outDir_, error);
  }
  published_ = true;
  ::close(newFd_);
  newFd_ = -1;
  if (const int error = dos_host::FlushHostFolder(out.parent_path().string()))
    return Reason(out.parent_path().string(), error);
  return std::nullopt;
}
