#include "dos/file_content.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "dos/cp437.h"
#include "dos/dos_folder_files.h"

namespace {

constexpr std::size_t kBlock = 1 << 18;

// Reads up to count bytes; -1 on a read error.
long ReadFully(int fd, char* buffer, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, buffer + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Four lanes of multiply and rotate over 8-byte words, folded at the end: fast
// enough to keep up with the page cache; a collision is settled by SameContent.
struct Hash64 {
  std::uint64_t lane[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
  std::uint64_t length = 0;

  static std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
    h ^= w * 0x9E3779B97F4A7C15ull;
    h = (h << 31) | (h >> 33);
    return h * 0xC2B2AE3D27D4EB4Full;
  }
  // Blocks are whole multiples of 32 bytes but for the last, so the lanes see
  // the same words however the file is read.
  void Add(const char* bytes, std::size_t count) {
    length += count;
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
      std::uint64_t w[4];
      std::memcpy(w, bytes + i, 32);
      for (int k = 0; k < 4; ++k) lane[k] = Mix(lane[k], w[k]);
    }
    for (; i + 8 <= count; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, bytes + i, 8);
      lane[0] = Mix(lane[0], w);
    }
    if (i < count) {
      std::uint64_t w = 0;
      std::memcpy(&w, bytes + i, count - i);
      lane[1] = Mix(lane[1], w ^ (count - i));
    }
  }
  std::uint64_t Value() const {
    std::uint64_t h = length * 0x9E3779B97F4A7C15ull;
    for (std::uint64_t l : lane) h = Mix(h, l);
    return h ^ (h >> 29);
  }
};

}  // namespace

FolderContents::FolderContents(const std::string& hostFolder)
    : fd_(::open(hostFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

FolderContents::~FolderContents() {
  if (fd_ >= 0) ::close(fd_);
}

int FolderContents::Open(const FolderFile& file) const {
  if (fd_ < 0) return -1;
  const int fd = ::openat(fd_, HostSpelling(file).c_str(), O_RDONLY | O_CLOEXEC);
  // Only a large file gains from the read-ahead advice; a small one would pay a call for it.
  if (fd >= 0 && file.size > kBlock) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return fd;
}

std::optional<std::uint64_t> FolderContents::Hash(const FolderFile& file, std::uint64_t limit) const {
  OpenFile in(Open(file));
  if (in.Fd() < 0) return std::nullopt;
  // As many bytes as the listing gave the file, so that no call is spent on
  // finding its end; a file changed since is told apart by SameContent.
  std::uint64_t left = std::min(limit, file.size);
  char small[4096];
  std::vector<char> large;
  char* block = small;
  std::size_t blockSize = sizeof small;
  if (left > sizeof small) {
    large.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, left)));
    block = large.data();
    blockSize = large.size();
  }
  Hash64 hash;
  while (left > 0) {
    const long got = ReadFully(in.Fd(), block, static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, left)));
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    hash.Add(block, static_cast<std::size_t>(got));
    left -= static_cast<std::uint64_t>(got);
  }
  return hash.Value();
}

std::optional<bool> SameContent(const FolderContents& folderA, const FolderFile& a, const FolderContents& folderB,
                                const FolderFile& b) {
  OpenFile first(folderA.Open(a)), second(folderB.Open(b));
  if (first.Fd() < 0 || second.Fd() < 0) return std::nullopt;
  std::vector<char> x(kBlock), y(kBlock);
  for (;;) {
    const long n = ReadFully(first.Fd(), x.data(), x.size());
    const long m = ReadFully(second.Fd(), y.data(), y.size());
    if (n < 0 || m < 0) return std::nullopt;
    if (n != m || std::memcmp(x.data(), y.data(), static_cast<std::size_t>(n)) != 0) return false;
    if (n < static_cast<long>(x.size())) return true;
  }
}
