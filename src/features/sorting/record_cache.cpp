#include "features/sorting/record_cache.h"
#include "dos/dos_file.h"
#include "dos/dos_records.h"

#include <algorithm>
#include <cstring>
#include <utility>

bool RecordCache::Open(DosWorld& dos, const std::string& dosPath, std::size_t recordLength, bool writable,
                       std::size_t cacheBytes) {
  length_ = recordLength == 0 ? 1 : recordLength;
  writable_ = writable;
  if (!file_.Open(dos, dosPath, writable ? DosFile::kReadWrite : DosFile::kRead)) return false;
  size_ = file_.Size();
  bool whole = size_ <= cacheBytes;
  blockBytes_ = whole ? static_cast<std::size_t>(std::max<std::uint64_t>(size_, 1)) : kBlockBytes;
  maxBlocks_ = whole ? 1 : std::max<std::size_t>(cacheBytes / kBlockBytes, 2);
  if (whole && mapping_.Map(file_, size_, writable)) whole_ = mapping_.Data();
  return true;
}

std::int64_t RecordCache::RoundedCount() const { return RoundedQuotient(size_, length_); }

void RecordCache::Close() {
  if (!file_.IsOpen()) return;
  mapping_.Unmap();
  whole_ = nullptr;
  for (Block& block : blocks_) WriteBack(block);
  blocks_.clear();
  byIndex_.clear();
  file_.Close();
}

void RecordCache::WriteBack(Block& block) {
  if (!block.dirty) return;
  file_.Seek(block.index * blockBytes_);
  file_.Write(block.data.get(), block.size);
  block.dirty = false;
}

RecordCache::Block& RecordCache::Fetch(std::uint64_t index) {
  if (!blocks_.empty() && blocks_.front().index == index) return blocks_.front();
  auto found = byIndex_.find(index);
  if (found != byIndex_.end()) {
    blocks_.splice(blocks_.begin(), blocks_, found->second);
    return blocks_.front();
  }
  if (blocks_.size() >= maxBlocks_) {
    WriteBack(blocks_.back());
    byIndex_.erase(blocks_.back().index);
    blocks_.pop_back();
  }
  Block block;
  block.index = index;
  std::uint64_t start = index * blockBytes_;
  std::size_t bytes =
      start >= size_ ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(blockBytes_, size_ - start));
  block.data.reset(new char[std::max<std::size_t>(bytes, 1)]);
  file_.Seek(start);
  block.size = bytes ? file_.Read(block.data.get(), bytes) : 0;
  blocks_.push_front(std::move(block));
  byIndex_[index] = blocks_.begin();
  return blocks_.front();
}

void RecordCache::CopyBytes(std::int64_t n, std::size_t offset, std::size_t count, char* out) {
  std::memset(out, 0, count);
  if (n < 1) return;
  std::uint64_t position = static_cast<std::uint64_t>(n - 1) * length_ + offset;
  if (whole_) {
    if (position < size_) std::memcpy(out, whole_ + position, std::min<std::uint64_t>(count, size_ - position));
    return;
  }
  std::size_t done = 0;
  while (done < count && position < size_) {
    Block& block = Fetch(position / blockBytes_);
    std::size_t within = static_cast<std::size_t>(position % blockBytes_);
    if (within >= block.size) break;
    std::size_t take = std::min(count - done, block.size - within);
    std::memcpy(out + done, block.data.get() + within, take);
    done += take;
    position += take;
  }
}

void RecordCache::WriteRecord(std::int64_t n, std::string_view record) {
  if (n < 1 || !file_.IsOpen() || !writable_) return;
  std::uint64_t position = static_cast<std::uint64_t>(n - 1) * length_;
  std::size_t done = 0;
  std::size_t count = std::min(record.size(), length_);
  if (whole_) {
    if (position < size_)
      std::memcpy(whole_ + position, record.data(), std::min<std::uint64_t>(count, size_ - position));
    return;
  }
  // Records are only rewritten in place: the file never grows here.
  while (done < count && position < size_) {
    Block& block = Fetch(position / blockBytes_);
    std::size_t within = static_cast<std::size_t>(position % blockBytes_);
    if (within >= block.size) break;
    std::size_t take = std::min(count - done, block.size - within);
    std::memcpy(block.data.get() + within, record.data() + done, take);
    block.dirty = true;
    done += take;
    position += take;
  }
}

const char* RecordCache::BlockBytesInPlace(std::int64_t n, std::size_t offset, std::size_t count) {
  if (n < 1) return nullptr;
  std::uint64_t position = static_cast<std::uint64_t>(n - 1) * length_ + offset;
  if (position + count > size_) return nullptr;
  std::size_t within = static_cast<std::size_t>(position % blockBytes_);
  if (within + count > blockBytes_) return nullptr;
  Block& block = Fetch(position / blockBytes_);
  if (within + count > block.size) return nullptr;
  return block.data.get() + within;
}

std::string_view RecordCache::RecordView(std::int64_t n, std::string& scratch) {
  if (const char* inPlace = BytesInPlace(n, 0, length_)) return {inPlace, length_};
  scratch.resize(length_);
  CopyBytes(n, 0, length_, scratch.data());
  return scratch;
}

char* RecordCache::WritableRecord(std::int64_t n) {
  if (!file_.IsOpen() || !writable_) return nullptr;
  const char* inPlace = BytesInPlace(n, 0, length_);
  if (!inPlace) return nullptr;
  if (whole_) return const_cast<char*>(inPlace);
  Block& block = blocks_.front();  // the block BytesInPlace has just fetched
  block.dirty = true;
  return block.data.get() + static_cast<std::size_t>((static_cast<std::uint64_t>(n - 1) * length_) % blockBytes_);
}

// Exchanges count bytes at a and b (separate records) sixteen bytes at a time: a
// copy of a length known only at run time would start a string instruction,
// which costs more than the swap of a short record. A piece that is not a
// multiple of sixteen ends with a chunk that overlaps the one before; both sides
// are read whole before either is written, so the overlap writes what is there.
void SwapBytes(char* a, char* b, std::size_t count) {
  struct Chunk {
    char bytes[16];
  };
  constexpr std::size_t kPiece = 256;
  for (std::size_t done = 0; done < count; done += kPiece) {
    std::size_t length = std::min(kPiece, count - done);
    char* p = a + done;
    char* q = b + done;
    if (length < sizeof(Chunk)) {
      for (std::size_t k = 0; k < length; ++k) std::swap(p[k], q[k]);
      continue;
    }
    Chunk x[kPiece / sizeof(Chunk)], y[kPiece / sizeof(Chunk)];
    std::size_t chunks = (length + sizeof(Chunk) - 1) / sizeof(Chunk);
    for (std::size_t c = 0; c < chunks; ++c) {
      std::size_t at = std::min(c * sizeof(Chunk), length - sizeof(Chunk));
      std::memcpy(&x[c], p + at, sizeof(Chunk));
      std::memcpy(&y[c], q + at, sizeof(Chunk));
    }
    for (std::size_t c = 0; c < chunks; ++c) {
      std::size_t at = std::min(c * sizeof(Chunk), length - sizeof(Chunk));
      std::memcpy(p + at, &y[c], sizeof(Chunk));
      std::memcpy(q + at, &x[c], sizeof(Chunk));
    }
  }
}

void RecordCache::SwapRecords(std::int64_t i, std::int64_t j) {
  if (i == j) return;
  std::int64_t count = WholeCount();
  if (whole_ && writable_ && i >= 1 && j >= 1 && i <= count && j <= count) {
    SwapBytes(whole_ + static_cast<std::size_t>(i - 1) * length_, whole_ + static_cast<std::size_t>(j - 1) * length_,
              length_);
    return;
  }
  // Fetching j's block cannot evict i's: it is the most recent one, and a cache of
  // blocks holds at least two.
  char* a = WritableRecord(i);
  char* b = a ? WritableRecord(j) : nullptr;
  if (a && b) {
    SwapBytes(a, b, length_);
    return;
  }
  std::string recordI = Record(i);
  std::string recordJ = Record(j);
  WriteRecord(j, recordI);
  WriteRecord(i, recordJ);
}
