// Fixed-size records of a file read and written through a bounded block cache, so
// that a sort on disk does not pay one system call per comparison while its memory
// stays the same whatever the file size.
// Private to features/sorting/.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "dos/dos_file.h"
#include "dos/dos_identity.h"
#include "dos/dos_mapping.h"

struct DosWorld;

class RecordCache {
 public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  static constexpr std::size_t kCacheBytes = 8 * 1024 * 1024;

  // Opens the file for reading and writing (or only reading); false after an
  // expected failure. A file that fits into cacheBytes is mapped whole (or, where
  // it cannot be mapped, held as one block); a larger one is held in blocks of
  // kBlockBytes, at most cacheBytes of them at a time.
  bool Open(DosWorld& dos, const std::string& dosPath, std::size_t recordLength, bool writable = true,
            std::size_t cacheBytes = kCacheBytes);
  // The version of the file opened.
  FileIdentity Identity() const { return file_.Identity(); }
  // Writes back what changed and closes the file.
  void Close();
  ~RecordCache() { Close(); }

  // True when the views it gives stay valid until it closes: the file is mapped whole.
  bool ViewsLast() const { return whole_ != nullptr; }
  // Whole records in the file; an incomplete last record is not counted.
  std::int64_t WholeCount() const { return static_cast<std::int64_t>(size_ / length_); }
  // Records counted as the bulletin board counts them: an incomplete last one rounds.
  std::int64_t RoundedCount() const;
  // Bytes from offset within record n (1-based); zero bytes beyond the file.
  void CopyBytes(std::int64_t n, std::size_t offset, std::size_t count, char* out);
  std::string Bytes(std::int64_t n, std::size_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    CopyBytes(n, offset, count, bytes.data());
    return bytes;
  }
  // The bytes in the cache when they lie within one block, else nullptr. Valid until
  // the next call.
  const char* BytesInPlace(std::int64_t n, std::size_t offset, std::size_t count) {
    if (!whole_) return BlockBytesInPlace(n, offset, count);
    std::uint64_t position = static_cast<std::uint64_t>(n - 1) * length_ + offset;
    return n >= 1 && position + count <= size_ ? whole_ + position : nullptr;
  }
  std::string Record(std::int64_t n) { return Bytes(n, 0, length_); }
  // Asks the processor to load record n of a mapped file ahead of its use, for
  // reads in an order of their own.
  void Prefetch(std::int64_t n) const {
    std::uint64_t position = static_cast<std::uint64_t>(n - 1) * length_;
    if (!whole_ || n < 1 || position + length_ > size_) return;
    for (std::size_t line = 0; line < length_; line += 64) __builtin_prefetch(whole_ + position + line);
  }
  // Record n in the cache, or copied into scratch when it is not in one block or
  // not whole (then padded with zero bytes). Valid until the next call.
  std::string_view RecordView(std::int64_t n, std::string& scratch);
  void WriteRecord(std::int64_t n, std::string_view record);
  // Exchanges records i and j.
  void SwapRecords(std::int64_t i, std::int64_t j);

 private:
  struct Block {
    std::uint64_t index = 0;
    std::unique_ptr<char[]> data;  // not zeroed first: it is filled from the file
    std::size_t size = 0;
    bool dirty = false;
  };
  Block& Fetch(std::uint64_t index);
  const char* BlockBytesInPlace(std::int64_t n, std::size_t offset, std::size_t count);
  // Record n when it lies whole in one block, else nullptr; marks the block changed.
  char* WritableRecord(std::int64_t n);
  void WriteBack(Block& block);

  DosFile file_;
  FileMapping mapping_;
  char* whole_ = nullptr;  // the mapped file, when it is mapped
  bool writable_ = false;
  std::size_t length_ = 1;
  std::uint64_t size_ = 0;
  std::size_t blockBytes_ = kBlockBytes;
  std::size_t maxBlocks_ = 1;
  std::list<Block> blocks_;  // most recently used first
  std::unordered_map<std::uint64_t, std::list<Block>::iterator> byIndex_;
};

// Exchanges count bytes at a and b, two places that do not overlap.
void SwapBytes(char* a, char* b, std::size_t count);
