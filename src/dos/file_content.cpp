#include "dos/file_content.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "dos/cp437.h"
#include "dos/dos_host.h"
#include "dos/dos_folder_files.h"

namespace {

constexpr std::size_t kBlock = 1 << 18;

// The open file; -1 when it cannot be opened. A host name that was no UTF-8 is
// kept as its bytes by the listing, so both spellings are tried.
class ContentFile {
 public:
  ContentFile(const std::string& hostFolder, const FolderFile& file) {
    fd_ = ::open(dos_host::Join(hostFolder, cp437::ToUtf8(file.hostName)).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT)
      fd_ = ::open(dos_host::Join(hostFolder, file.hostName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  ~ContentFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ContentFile(const ContentFile&) = delete;
  ContentFile& operator=(const ContentFile&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  // Fills up to count bytes; -1 on a read error.
  long Read(char* buffer, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n = ::read(fd_, buffer + got, count - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -1;
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
  }

 private:
  int fd_ = -1;
};

// Four lanes of multiply and rotate over 8-byte words, folded at the end: fast
// enough to keep up with the page cache, and a collision is settled by SameContent.
struct Hash64 {
  std::uint64_t lane[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
  std::uint64_t length = 0;

  static std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
    h ^= w * 0x9E3779B97F4A7C15ull;
    h = (h << 31) | (h >> 33);
    return h * 0xC2B2AE3D27D4EB4Full;
  }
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
    h ^= h >> 29;
    return h;
  }
};

}  // namespace

std::optional<std::uint64_t> ContentHash(const std::string& hostFolder, const FolderFile& file, std::uint64_t limit) {
  ContentFile in(hostFolder, file);
  if (!in.IsOpen()) return std::nullopt;
  std::vector<char> block(std::min<std::uint64_t>(kBlock, std::max<std::uint64_t>(limit, 1)));
  Hash64 hash;
  std::uint64_t left = limit;
  while (left > 0) {
    // Blocks are whole multiples of the word size, so the lanes see the same words
    // whatever the block size.
    const long got = in.Read(block.data(), static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), left)));
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    hash.Add(block.data(), static_cast<std::size_t>(got));
    left -= static_cast<std::uint64_t>(got);
  }
  return hash.Value();
}

std::optional<bool> SameContent(const std::string& hostFolderA, const FolderFile& a, const std::string& hostFolderB,
                                const FolderFile& b) {
  ContentFile first(hostFolderA, a), second(hostFolderB, b);
  if (!first.IsOpen() || !second.IsOpen()) return std::nullopt;
  std::vector<char> x(kBlock), y(kBlock);
  for (;;) {
    const long n = first.Read(x.data(), x.size());
    const long m = second.Read(y.data(), y.size());
    if (n < 0 || m < 0) return std::nullopt;
    if (n != m || std::memcmp(x.data(), y.data(), static_cast<std::size_t>(n)) != 0) return false;
    if (n == 0) return true;
  }
}
