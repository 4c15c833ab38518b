#include "sorting/record_cache.h"

#include <algorithm>
#include <cstring>

bool RecordCache::Open(const std::string& dosPath, std::size_t recordLength, bool writable,
                       std::size_t cacheBytes) {
  length_ = recordLength == 0 ? 1 : recordLength;
  if (!file_.Open(dosPath, writable ? DosFile::kReadWrite : DosFile::kRead)) return false;
  size_ = file_.Size();
  bool whole = size_ <= cacheBytes;
  blockBytes_ = whole ? static_cast<std::size_t>(std::max<std::uint64_t>(size_, 1)) : kBlockBytes;
  maxBlocks_ = whole ? 1 : std::max<std::size_t>(cacheBytes / kBlockBytes, 2);
  return true;
}

void RecordCache::Close() {
  if (!file_.IsOpen()) return;
  for (Block& block : blocks_) WriteBack(block);
  blocks_.clear();
  byIndex_.clear();
  file_.Close();
}

void RecordCache::WriteBack(Block& block) {
  if (!block.dirty) return;
  file_.Seek(block.index * blockBytes_);
  file_.Write(block.data.data(), block.data.size());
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
  block.data.resize(bytes);
  file_.Seek(start);
  std::size_t got = bytes ? file_.Read(block.data.data(), bytes) : 0;
  block.data.resize(got);
  blocks_.push_front(std::move(block));
  byIndex_[index] = blocks_.begin();
  return blocks_.front();
}

void RecordCache::CopyBytes(std::int64_t n, std::size_t offset, std::size_t count, char* out) {
  std::memset(out, 0, count);
  if (n < 1) return;
  std::uint64_t position = static_cast<std::uint64_t>(n - 1) * length_ + offset;
  std::size_t done = 0;
  while (done < count && position < size_) {
    Block& block = Fetch(position / blockBytes_);
    std::size_t within = static_cast<std::size_t>(position % blockBytes_);
    if (within >= block.data.size()) break;
    std::size_t take = std::min(count - done, block.data.size() - within);
    std::memcpy(out + done, block.data.data() + within, take);
    done += take;
    position += take;
  }
}

void RecordCache::WriteRecord(std::int64_t n, const std::string& record) {
  if (n < 1 || !file_.IsOpen()) return;
  std::uint64_t position = static_cast<std::uint64_t>(n - 1) * length_;
  std::size_t done = 0;
  std::size_t count = std::min(record.size(), length_);
  // Records are only rewritten in place: the file never grows here.
  while (done < count && position < size_) {
    Block& block = Fetch(position / blockBytes_);
    std::size_t within = static_cast<std::size_t>(position % blockBytes_);
    if (within >= block.data.size()) break;
    std::size_t take = std::min(count - done, block.data.size() - within);
    std::memcpy(block.data.data() + within, record.data() + done, take);
    block.dirty = true;
    done += take;
    position += take;
  }
}

const char* RecordCache::BytesInPlace(std::int64_t n, std::size_t offset, std::size_t count) {
  if (n < 1) return nullptr;
  std::uint64_t position = static_cast<std::uint64_t>(n - 1) * length_ + offset;
  if (position + count > size_) return nullptr;
  std::size_t within = static_cast<std::size_t>(position % blockBytes_);
  if (within + count > blockBytes_) return nullptr;
  Block& block = Fetch(position / blockBytes_);
  if (within + count > block.data.size()) return nullptr;
  return block.data.data() + within;
}
