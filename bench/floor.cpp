// The least the program can cost here: a process linked the way the program is
// (ncursesw, tinfo, the C and C++ runtimes), touches the terminal library once and, when asked, does the one piece of
// file work a row needs and nothing else. Usage: bench_floor                 start and end
//        bench_floor copy FROM TO    read FROM and write it to the new file TO
//        bench_floor lines FILE      read FILE once and count its line ends
//        bench_floor head FILE BYTES read the first BYTES of FILE
//        bench_floor import LIST DIR ARCHIVE...
//                                    the batch import's safe work: each archive's
//                                    FILE_ID.DIZ taken by unzip -p (no shell), the
//                                    archive copied into DIR under a private name
//                                    with its date, every copy flushed and given its
//                                    name without replacing, DIR flushed, the lines
//                                    appended to LIST through a flushed new file
//                                    renamed over it, LIST's folder flushed
//        bench_floor check AREAS     for each line "LIST<TAB>FOLDER" of AREAS (host
//                                    paths): the list read whole, the names of its
//                                    file lines in a hash set, the folder read and
//                                    every entry's status asked, each ordinary file
//                                    looked up among the names
//        bench_floor prune AREAS BEFORE JOURNAL
//                                    prune's safe work: for each line
//                                    "LIST<TAB>FOLDER" of AREAS, the list read, the
//                                    status of each listed file asked, those last
//                                    changed before BEFORE (seconds) noted in
//                                    JOURNAL in one flushed write, held under
//                                    another name, the folder flushed, the list
//                                    replaced by a flushed new version without
//                                    their entries, its folder flushed, the held
//                                    files removed; the journal removed at the end
//        bench_floor clone FROM TO   the same, the cheapest way the host offers:
//                                    a reflink, else a copy inside the kernel
//        bench_floor replace TABLE BACKUP
//                                    the safe replacement of a table by a new
//                                    one of its size: the new file written from
//                                    the mapped old one and flushed, the old one
//                                    kept as BACKUP (a link), the new one renamed
//                                    into place and the folder flushed
//        bench_floor sort-areas TABLE BACKUP
//                                    the same with the records sorted by the
//                                    file-area sort's keys (the library's sort)
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <ncurses.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dos/cpu_features.h"

extern char** environ;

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

// The CRs in data[0, size): 32 bytes compared at a time where the processor has
// AVX2, else 16, the matches summed in byte counters that are added up before they
// can overflow.
#if defined(__x86_64__)
__attribute__((target("avx2"))) std::size_t CountCarriageReturnsAvx2(const char* data, std::size_t size) {
  std::size_t total = 0, i = 0;
  const __m256i cr = _mm256_set1_epi8('\r');
  while (i + 64 <= size) {
    __m256i a = _mm256_setzero_si256(), b = _mm256_setzero_si256();
    for (const std::size_t stop = std::min(size, i + 64 * 255); i + 64 <= stop; i += 64) {
      a = _mm256_sub_epi8(a, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i)), cr));
      b = _mm256_sub_epi8(b,
                          _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32)), cr));
    }
    const __m256i sums =
        _mm256_add_epi64(_mm256_sad_epu8(a, _mm256_setzero_si256()), _mm256_sad_epu8(b, _mm256_setzero_si256()));
    total += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                      _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
  }
  for (; i < size; ++i) total += data[i] == '\r';
  return total;
}
#endif

std::size_t CountCarriageReturns(const char* data, std::size_t size) {
#if defined(__x86_64__)
  static const bool avx2 = DAVAZAD_HAS_AVX2();
  if (avx2) return CountCarriageReturnsAvx2(data, size);
#endif
  std::size_t total = 0, i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  while (i + 16 <= size) {
    __m128i counts = _mm_setzero_si128();
    const std::size_t stop = std::min(size, i + 16 * 255);
    for (; i + 16 <= stop; i += 16)
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)), cr));
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    total += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  }
#endif
  for (; i < size; ++i) total += data[i] == '\r';
  return total;
}

// Reads the file once through a buffer that stays in the cache and counts its CRs,
// the least a program that finds the end of a list of lines does.
bool CountLines(const char* file) {
  const int in = open(file, O_RDONLY);
  if (in < 0) return false;
  std::vector<char> buffer(1 << 17);
  std::size_t lines = 0;
  for (;;) {
    const ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0) return false;
    if (got == 0) break;
    lines += CountCarriageReturns(buffer.data(), static_cast<std::size_t>(got));
  }
  close(in);
  return lines < SIZE_MAX;
}

// Reads the first bytes of the file in one go.
bool Head(const char* file, std::size_t bytes) {
  const int in = open(file, O_RDONLY);
  if (in < 0) return false;
  std::unique_ptr<char[]> buffer(new char[bytes]);
  const ssize_t got = read(in, buffer.get(), bytes);
  close(in);
  return got >= 0;
}

// The first line of what unzip -p prints of the archive's FILE_ID.DIZ.
std::string Description(const char* archive) {
  int out[2];
  if (pipe(out) != 0) return "";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out[1], 1);
  posix_spawn_file_actions_addclose(&files, out[0]);
  char* argv[] = {const_cast<char*>("unzip"), const_cast<char*>("-p"),          const_cast<char*>("-qq"),
                  const_cast<char*>(archive), const_cast<char*>("FILE_ID.DIZ"), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "unzip", &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  close(out[1]);
  std::string text;
  char block[4096];
  for (ssize_t got; (got = read(out[0], block, sizeof block)) > 0;) text.append(block, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  if (error == 0) waitpid(pid, &status, 0);
  return text.substr(0, text.find_first_of("\r\n"));
}

bool Import(const char* list, const char* dir, int count, char** archives) {
  std::vector<int> copies;
  std::vector<std::string> privates, targets;
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const std::string description = Description(archives[i]);
    const char* slash = std::strrchr(archives[i], '/');
    const std::string name = slash ? slash + 1 : archives[i];
    const int in = open(archives[i], O_RDONLY);
    struct stat st {};
    if (in < 0 || fstat(in, &st) != 0) return false;
    const std::string temporary = std::string(dir) + "/.floor-copy-" + std::to_string(i);
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (out < 0) return false;
    for (ssize_t done; (done = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0)) > 0;) {}
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    futimens(out, times);
    close(in);
    copies.push_back(out);
    privates.push_back(temporary);
    targets.push_back(std::string(dir) + "/" + name);
    lines += name + " " + description + "\r\n";
  }
  for (std::size_t i = 0; i < copies.size(); ++i) {
    if (fsync(copies[i]) != 0 || close(copies[i]) != 0) return false;
    if (renameat2(AT_FDCWD, privates[i].c_str(), AT_FDCWD, targets[i].c_str(), RENAME_NOREPLACE) != 0) return false;
  }
  const int folder = open(dir, O_RDONLY | O_DIRECTORY);
  if (folder < 0 || fsync(folder) != 0) return false;
  close(folder);
  std::string old;
  if (const int in = open(list, O_RDONLY); in >= 0) {
    char block[65536];
    for (ssize_t got; (got = read(in, block, sizeof block)) > 0;) old.append(block, static_cast<std::size_t>(got));
    close(in);
  }
  const std::string fresh = std::string(list) + ".floor-new";
  const int out = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string text = old + lines;
  if (out < 0 || write(out, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || fsync(out) != 0)
    return false;
  close(out);
  if (rename(fresh.c_str(), list) != 0) return false;
  const std::string listFolder = std::string(list).substr(0, std::string(list).rfind('/'));
  const int parent = open(listFolder.c_str(), O_RDONLY | O_DIRECTORY);
  if (parent < 0 || fsync(parent) != 0) return false;
  return close(parent) == 0;
}

// The least a check of lists against folders does: no DOS names, no findings
// written, one read of each list and of each folder.
bool Check(const char* areas) {
  std::FILE* in = std::fopen(areas, "r");
  if (!in) return false;
  char line[8192];
  std::size_t unlisted = 0;
  std::vector<char> text;
  std::unordered_set<std::string_view> names;
  alignas(dirent64) char entries[32768];
  while (std::fgets(line, sizeof line, in)) {
    char* tab = std::strchr(line, '\t');
    if (!tab) continue;
    *tab = '\0';
    tab[std::strcspn(tab + 1, "\n") + 1] = '\0';
    const int list = open(line, O_RDONLY);
    struct stat st {};
    text.clear();
    if (list >= 0 && fstat(list, &st) == 0) {
      text.resize(static_cast<std::size_t>(st.st_size));
      if (read(list, text.data(), text.size()) < 0) text.clear();
    }
    if (list >= 0) close(list);
    names.clear();
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = at;
      while (end < text.size() && text[end] != '\r') ++end;
      if (end > at && text[at] != ' ' && text[at] != '+') {
        std::size_t blank = at;
        while (blank < end && text[blank] != ' ') ++blank;
        names.emplace(text.data() + at, blank - at);
      }
      at = end + (end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    const int folder = open(tab + 1, O_RDONLY | O_DIRECTORY);
    if (folder < 0) continue;
    for (long got; (got = syscall(SYS_getdents64, folder, entries, sizeof entries)) > 0;) {
      for (long at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
        at += entry->d_reclen;
        if (entry->d_name[0] == '.' || fstatat(folder, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!names.count(entry->d_name)) ++unlisted;
      }
    }
    close(folder);
  }
  std::fclose(in);
  return unlisted < SIZE_MAX;
}

bool FlushFolder(const std::string& path) {
  const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY);
  if (folder < 0) return false;
  const bool flushed = fsync(folder) == 0;
  return close(folder) == 0 && flushed;
}

// The least a prune does that leaves every file listed in one place or gone at
// any cut: a flushed note of the holds, the holds, the list after them.
bool Prune(const char* areas, long long before, const char* journalPath) {
  std::FILE* in = std::fopen(areas, "r");
  const int journal = open(journalPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (!in || journal < 0) return false;
  char line[8192];
  std::string text, kept, note;
  std::vector<std::string> held;
  while (std::fgets(line, sizeof line, in)) {
    char* tab = std::strchr(line, '\t');
    if (!tab) continue;
    *tab = '\0';
    tab[std::strcspn(tab + 1, "\n") + 1] = '\0';
    const std::string list = line, dir = tab + 1;
    const int fd = open(list.c_str(), O_RDONLY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) return false;
    text.resize(static_cast<std::size_t>(st.st_size));
    if (read(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
    close(fd);
    const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0) return false;
    kept.clear();
    note.clear();
    held.clear();
    bool dropping = false;
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      end = end == std::string::npos ? text.size() : end + 1;
      const std::string_view entry(text.data() + at, end - at);
      if (!entry.empty() && entry[0] != ' ' && entry[0] != '+') {
        const std::string name(entry.substr(0, entry.find_first_of(" \r\n")));
        dropping = fstatat(folder, name.c_str(), &st, 0) == 0 && st.st_mtim.tv_sec < before;
        if (dropping) {
          held.push_back(name);
          note += "hold " + dir + "/" + name + " " + dir + "/.floor-held-" + name + " " + list + "\n";
        }
      }
      if (!dropping) kept.append(entry);
      at = end;
    }
    if (held.empty()) {
      close(folder);
      continue;
    }
    if (write(journal, note.data(), note.size()) != static_cast<ssize_t>(note.size()) || fdatasync(journal) != 0)
      return false;
    for (const std::string& name : held)
      if (renameat2(folder, name.c_str(), folder, (".floor-held-" + name).c_str(), RENAME_NOREPLACE) != 0) return false;
    if (fsync(folder) != 0) return false;
    const std::string fresh = list + ".floor-new";
    const int out = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || write(out, kept.data(), kept.size()) != static_cast<ssize_t>(kept.size()) || fsync(out) != 0)
      return false;
    close(out);
    if (rename(fresh.c_str(), list.c_str()) != 0 || !FlushFolder(list.substr(0, list.rfind('/')))) return false;
    for (const std::string& name : held)
      if (unlinkat(folder, (".floor-held-" + name).c_str(), 0) != 0) return false;
    close(folder);
  }
  std::fclose(in);
  close(journal);
  return unlink(journalPath) == 0;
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

// The safe replacement of a table by the pieces given: written to a new file and
// flushed, the old one kept as BACKUP by a link, the new one renamed into place,
// the folder flushed.
bool ReplaceWith(const std::string& table, const char* backup, const std::vector<iovec>& pieces) {
  const std::string folder = table.find('/') == std::string::npos ? "." : table.substr(0, table.rfind('/'));
  const std::string fresh = folder + "/.floor-new", link = folder + "/.floor-link";
  const int out = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (out < 0) return false;
  for (std::size_t done = 0; done < pieces.size();) {
    const int count = static_cast<int>(std::min<std::size_t>(pieces.size() - done, IOV_MAX));
    if (writev(out, pieces.data() + done, count) < 0) return false;
    done += static_cast<std::size_t>(count);
  }
  if (fsync(out) != 0) return false;
  if (::link(table.c_str(), link.c_str()) != 0 || rename(link.c_str(), backup) != 0) return false;
  if (close(out) != 0 || rename(fresh.c_str(), table.c_str()) != 0) return false;
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0 || fsync(dir) != 0) return false;
  return close(dir) == 0;
}

// The table mapped whole, or nullptr.
const char* MapTable(const char* table, std::size_t& size) {
  const int in = open(table, O_RDONLY);
  struct stat st {};
  if (in < 0 || fstat(in, &st) != 0 || st.st_size == 0) return nullptr;
  size = static_cast<std::size_t>(st.st_size);
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, in, 0);
  close(in);
  return mapped == MAP_FAILED ? nullptr : static_cast<const char*>(mapped);
}

// What a sort of a table must do at least to replace it without risk, less the
// sorting itself: the bytes of the old table go to the new file in one piece.
bool Replace(const char* table, const char* backup) {
  std::size_t size = 0;
  const char* old = MapTable(table, size);
  return old && ReplaceWith(table, backup, {iovec{const_cast<char*>(old), size}});
}

// The same with the sorting of the file areas: each 266-byte record gets the key
// of the program's file-area sort (its group as three digits, its name without
// the blanks and zero bytes around it, cut or padded to 47, its number as four
// digits), the keys are sorted by the library's sort, and the records are
// written in that order.
bool SortAreas(const char* table, const char* backup) {
  constexpr std::size_t kRecord = 266, kKey = 54;
  std::size_t size = 0;
  const char* old = MapTable(table, size);
  if (!old) return false;
  const std::size_t count = size / kRecord;
  std::unique_ptr<char[]> keyBytes(new char[count * kKey]);  // every byte is written below
  const char* const keys = keyBytes.get();
  for (std::size_t r = 0; r < count; ++r) {
    const char* record = old + r * kRecord;
    char* key = keyBytes.get() + r * kKey;
    const unsigned group = static_cast<unsigned char>(record[253]);
    key[0] = static_cast<char>('0' + group / 100);
    key[1] = static_cast<char>('0' + group / 10 % 10);
    key[2] = static_cast<char>('0' + group % 10);
    std::size_t first = 0, last = 80;
    while (first < last && (record[first] == ' ' || record[first] == '\0')) ++first;
    while (last > first && (record[last - 1] == ' ' || record[last - 1] == '\0')) --last;
    const std::size_t take = std::min<std::size_t>(last - first, 47);
    for (std::size_t k = 0; k < 47; ++k) key[3 + k] = k < take && record[first + k] != '\0' ? record[first + k] : ' ';
    for (std::size_t k = 0, number = (r + 1) % 10000; k < 4; ++k, number /= 10)
      key[53 - k] = static_cast<char>('0' + number % 10);
  }
  // The first eight key bytes as a number decide most comparisons.
  struct Entry {
    std::uint64_t prefix;
    std::uint64_t record;
  };
  std::vector<Entry> order(count);
  for (std::size_t r = 0; r < count; ++r) {
    std::uint64_t prefix;
    std::memcpy(&prefix, keys + r * kKey, 8);
    order[r] = {__builtin_bswap64(prefix), r};
  }
  std::sort(order.begin(), order.end(), [keys](const Entry& a, const Entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return std::memcmp(keys + a.record * kKey + 8, keys + b.record * kKey + 8, kKey - 8) < 0;
  });
  std::vector<iovec> pieces;
  pieces.reserve(count + 1);
  for (const Entry& e : order) pieces.push_back({const_cast<char*>(old + e.record * kRecord), kRecord});
  if (size > count * kRecord) pieces.push_back({const_cast<char*>(old + count * kRecord), size - count * kRecord});
  return ReplaceWith(table, backup, pieces);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string version = curses_version();
  if (version.empty()) return 1;
  if (argc == 4 && std::strcmp(argv[1], "copy") == 0) return Copy(argv[2], argv[3]) ? 0 : 1;
  if (argc >= 5 && std::strcmp(argv[1], "import") == 0) return Import(argv[2], argv[3], argc - 4, argv + 4) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]) ? 0 : 1;
  if (argc == 4 && std::strcmp(argv[1], "head") == 0) return Head(argv[2], std::strtoul(argv[3], nullptr, 10)) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "lines") == 0) return CountLines(argv[2]) ? 0 : 1;
  if (argc == 5 && std::strcmp(argv[1], "prune") == 0) return Prune(argv[2], std::atoll(argv[3]), argv[4]) ? 0 : 1;
  if (argc == 4 && std::strcmp(argv[1], "clone") == 0) return Clone(argv[2], argv[3]) ? 0 : 1;
  if (argc == 4 && std::strcmp(argv[1], "replace") == 0) return Replace(argv[2], argv[3]) ? 0 : 1;
  if (argc == 4 && std::strcmp(argv[1], "sort-areas") == 0) return SortAreas(argv[2], argv[3]) ? 0 : 1;
  return argc == 1 ? 0 : 2;
}
