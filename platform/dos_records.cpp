// Record access: fixed-length records numbered from 1, read with bounds checks.
#include <algorithm>

#include "platform/dos_fs.h"
#include "platform/failure.h"

// Rounds halves to the even neighbour: 5/2 stays 2, 7/2 becomes 4. A zero denominator gives 0.
std::int64_t RoundedQuotient(std::uint64_t numerator, std::uint64_t denominator) {
  if (denominator == 0) return 0;
  std::uint64_t quotient = numerator / denominator;
  std::uint64_t remainder = numerator % denominator;
  std::uint64_t twice = remainder * 2;
  if (twice > denominator || (twice == denominator && (quotient & 1))) ++quotient;
  return static_cast<std::int64_t>(quotient);
}

bool RecordFile::Open(const std::string& dosPath, std::size_t recordLength, DosFile::Mode mode) {
  if (recordLength == 0) {
    Fail(failure::kBadFileMode);
    return false;
  }
  length_ = recordLength;
  return file_.Open(dosPath, mode);
}

std::int64_t RecordFile::RoundedCount() const { return RoundedQuotient(file_.Size(), length_); }

std::int64_t RecordFile::WholeCount() const { return static_cast<std::int64_t>(file_.Size() / length_); }

std::string RecordFile::Read(std::int64_t n) {
  std::string record(length_, '\0');
  if (n < 1 || !file_.IsOpen()) return record;
  std::uint64_t offset = static_cast<std::uint64_t>(n - 1) * length_;
  std::uint64_t size = file_.Size();
  if (offset >= size) return record;
  std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(length_, size - offset));
  if (!file_.Seek(offset)) return record;
  std::size_t got = file_.Read(record.data(), available);
  std::fill(record.begin() + static_cast<std::ptrdiff_t>(got), record.end(), '\0');
  return record;
}

bool RecordFile::Write(std::int64_t n, const std::string& record) {
  if (n < 1) {
    Fail(failure::kBadName);
    return false;
  }
  std::string bytes = record.substr(0, length_);
  bytes.resize(length_, '\0');
  return file_.Seek(static_cast<std::uint64_t>(n - 1) * length_) && file_.Write(bytes);
}
