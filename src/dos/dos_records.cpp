// Record access: fixed-length records numbered from 1, read with bounds checks.
#include "dos/dos_records.h"

#include <algorithm>

#include "dos/dos_file.h"
#include "dos/failure.h"

std::int64_t RoundedQuotient(std::uint64_t numerator, std::uint64_t denominator) {
  if (denominator == 0) return 0;
  std::uint64_t quotient = numerator / denominator;
  std::uint64_t remainder = numerator % denominator;
  std::uint64_t twice = remainder * 2;
  if (twice > denominator || (twice == denominator && (quotient & 1))) ++quotient;
  return static_cast<std::int64_t>(quotient);
}

namespace {
// Records read one after another are read ahead, 4 KiB first (a page of a list
// and a little more), twice as much at each further step, 64 KiB at most.
constexpr std::size_t kFirstRun = 4 * 1024;
constexpr std::size_t kWindow = 64 * 1024;
}  // namespace

bool RecordFile::Open(DosWorld& dos, const std::string& dosPath, std::size_t recordLength, DosFile::Mode mode,
                      std::source_location where) {
  CallSite site(dos, where, "Öffnen", dosPath);
  if (recordLength == 0) {
    Fail(dos, failure::kBadFileMode);
    return false;
  }
  length_ = recordLength;
  windowSize_ = 0;
  run_ = kFirstRun;
  haveLast_ = false;
  if (!file_.Open(dos, dosPath, mode)) return false;
  size_ = file_.Size();
  return true;
}

std::int64_t RecordFile::RoundedCount() const { return RoundedQuotient(size_, length_); }

std::int64_t RecordFile::WholeCount() const { return static_cast<std::int64_t>(size_ / length_); }

bool RecordFile::InWindow(std::uint64_t offset, std::size_t count) const {
  return offset >= windowStart_ && offset + count <= windowStart_ + windowSize_;
}

// A step forwards or backwards reads ahead in that direction, the record read
// last included (it is often wanted again); any other read takes just the record.
void RecordFile::FillWindow(std::uint64_t offset, std::size_t count) {
  const bool forwards = haveLast_ && offset == lastOffset_ + length_;
  const bool backwards = haveLast_ && offset + length_ == lastOffset_;
  std::uint64_t start = offset;
  std::size_t bytes = count;
  if (forwards) {
    start = lastOffset_;
    bytes = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(run_, length_ + count), size_ - start));
  } else if (backwards) {
    const std::uint64_t end = std::min<std::uint64_t>(lastOffset_ + length_, size_);
    start = end > run_ ? end - run_ : 0;
    start = std::min(start, offset);
    bytes = static_cast<std::size_t>(end - start);
  }
  run_ = forwards || backwards ? std::min(2 * run_, kWindow) : kFirstRun;
  if (bytes > capacity_) {
    // Never cleared: only the bytes read are used.
    capacity_ = std::max(bytes, kFirstRun);
    window_.reset(new char[capacity_]);
  }
  windowSize_ = file_.ReadAt(start, window_.get(), bytes);
  windowStart_ = start;
}

std::string RecordFile::Read(std::int64_t n) {
  std::string record(length_, '\0');
  if (n < 1 || !file_.IsOpen()) return record;
  std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * length_;
  if (offset >= size_) return record;
  std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(length_, size_ - offset));
  if (!InWindow(offset, available)) FillWindow(offset, available);
  lastOffset_ = offset;
  haveLast_ = true;
  if (offset >= windowStart_) {
    std::size_t from = static_cast<std::size_t>(offset - windowStart_);
    if (from < windowSize_) {
      std::size_t got = std::min(available, windowSize_ - from);
      record.replace(0, got, window_.get() + from, got);
    }
  }
  return record;
}

bool RecordFile::Write(std::int64_t n, const std::string& record, std::source_location where) {
  CallSite site(file_.World(), where, "Schreiben", file_.DosPath());
  if (n < 1) {
    Fail(file_.World(), failure::kBadName);
    return false;
  }
  std::string bytes = record.substr(0, length_);
  bytes.resize(length_, '\0');
  std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * length_;
  windowSize_ = 0;
  haveLast_ = false;
  if (!file_.Seek(offset) || !file_.Write(bytes)) return false;
  size_ = std::max<std::uint64_t>(size_, offset + length_);
  return true;
}
