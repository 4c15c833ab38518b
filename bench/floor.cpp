// The least the program can cost here: a process linked the way the program is
// (ncursesw, tinfo, the C and C++ runtimes), touches the terminal library once and, when asked, does the one piece of file
// work a row needs and nothing else.
// Usage: bench_floor                 start and end
//        bench_floor copy FROM TO    read FROM and write it to the new file TO
//        bench_floor clone FROM TO   the same, the cheapest way the host offers:
//                                    a reflink, else a copy inside the kernel
//        bench_floor replace TABLE BACKUP
//                                    the safe replacement of a table by a new
//                                    one of its size: the new file written from
//                                    the mapped old one and flushed, the old one
//                                    kept as BACKUP (a link), the new one renamed
//                                    into place and the folder flushed
#include <fcntl.h>
#include <linux/fs.h>
#include <ncurses.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Through the process's own buffer, as a program that reads and writes the bytes.
bool Copy(const char* from, const char* to) {
  const int in = open(from, O_RDONLY);
  const int out = open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) return false;
  std::vector<char> buffer(1 << 17);
  for (;;) {
    const ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0) return false;
    if (got == 0) break;
    if (write(out, buffer.data(), static_cast<std::size_t>(got)) != got) return false;
  }
  return close(in) == 0 && close(out) == 0;
}

// A clone shares the blocks; copy_file_range copies without a trip through the
// process (and clones by itself on some file systems).
bool Clone(const char* from, const char* to) {
  const int in = open(from, O_RDONLY);
  const int out = open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) return false;
  if (ioctl(out, FICLONE, in) != 0) {
    for (;;) {
      const ssize_t done = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
      if (done < 0) return false;
      if (done == 0) break;
    }
  }
  return close(in) == 0 && close(out) == 0;
}

// What a sort of a table must do at least to replace it without risk, less the
// sorting itself: the bytes of the old table go to a new file in one call.
bool Replace(const char* table, const char* backup) {
  const std::string path = table;
  const std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/'));
  const std::string fresh = folder + "/.floor-new", link = folder + "/.floor-link";
  const int in = open(table, O_RDONLY);
  struct stat st {};
  if (in < 0 || fstat(in, &st) != 0 || st.st_size == 0) return false;
  const auto size = static_cast<std::size_t>(st.st_size);
  void* old = mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, in, 0);
  if (old == MAP_FAILED) return false;
  const int out = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0 || write(out, old, size) != static_cast<ssize_t>(size) || fsync(out) != 0) return false;
  if (::link(table, link.c_str()) != 0 || rename(link.c_str(), backup) != 0) return false;
  if (close(out) != 0 || rename(fresh.c_str(), table) != 0) return false;
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0 || fsync(dir) != 0) return false;
  munmap(old, size);
  return close(dir) == 0 && close(in) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string version = curses_version();
  if (version.empty()) return 1;
  if (argc == 4 && std::strcmp(argv[1], "copy") == 0) return Copy(argv[2], argv[3]) ? 0 : 1;
  if (argc == 4 && std::strcmp(argv[1], "clone") == 0) return Clone(argv[2], argv[3]) ? 0 : 1;
  if (argc == 4 && std::strcmp(argv[1], "replace") == 0) return Replace(argv[2], argv[3]) ? 0 : 1;
  return argc == 1 ? 0 : 2;
}
