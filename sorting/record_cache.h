// Fixed-size records of a file read and written through a bounded block cache, so
// that a sort on disk does not pay one system call per comparison while its memory
// stays the same whatever the file size.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dos_fs.h"

class RecordCache {
 public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  static constexpr std::size_t kCacheBytes = 8 * 1024 * 1024;

  // Opens the file for reading and writing (or only reading); false after an
  // expected failure. A file that fits into cacheBytes is held as one block; a
  // larger one in blocks of kBlockBytes, at most cacheBytes of them at a time.
  bool Open(const std::string& dosPath, std::size_t recordLength, bool writable = true,
            std::size_t cacheBytes = kCacheBytes);
  // Writes back what changed and closes the file.
  void Close();
  ~RecordCache() { Close(); }

  // Whole records in the file; an incomplete last record is not counted.
  std::int64_t WholeCount() const { return static_cast<std::int64_t>(size_ / length_); }
  // Bytes from offset within record n (1-based); zero bytes beyond the file.
  void CopyBytes(std::int64_t n, std::size_t offset, std::size_t count, char* out);
  std::string Bytes(std::int64_t n, std::size_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    CopyBytes(n, offset, count, bytes.data());
    return bytes;
  }
  // The bytes in the cache when they lie within one block, else nullptr. Valid until
  // the next call.
  const char* BytesInPlace(std::int64_t n, std::size_t offset, std::size_t count);
  std::string Record(std::int64_t n) { return Bytes(n, 0, length_); }
  void WriteRecord(std::int64_t n, const std::string& record);

 private:
  struct Block {
    std::uint64_t index = 0;
    std::vector<char> data;
    bool dirty = false;
  };
  Block& Fetch(std::uint64_t index);
  void WriteBack(Block& block);

  DosFile file_;
  std::size_t length_ = 1;
  std::uint64_t size_ = 0;
  std::size_t blockBytes_ = kBlockBytes;
  std::size_t maxBlocks_ = 1;
  std::list<Block> blocks_;  // most recently used first
  std::unordered_map<std::uint64_t, std::list<Block>::iterator> byIndex_;
};
