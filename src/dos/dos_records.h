// Record access: files of fixed-length records numbered from 1, record n at
// offset (n - 1) * length, read with bounds checks.
#pragma once

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>

#include "dos/dos_file.h"

struct DosWorld;

class RecordFile {
 public:
  bool Open(DosWorld& dos, const std::string& dosPath, std::size_t recordLength, DosFile::Mode mode = DosFile::kRead,
            std::source_location where = std::source_location::current());
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  std::size_t RecordLength() const { return length_; }
  // File length / record length, rounded to the nearest whole number, a half to even.
  std::int64_t RoundedCount() const;
  // File length / record length, remainder dropped.
  std::int64_t WholeCount() const;
  // Record n: a partial record is read as far as it goes and padded with zero
  // bytes; a record beyond the end of the file gives zero bytes. Never reads
  // outside the file.
  std::string Read(std::int64_t n);
  bool Write(std::int64_t n, const std::string& record, std::source_location where = std::source_location::current());
  bool Sync() { return file_.Sync(); }

 private:
  // Records read one after another, forwards or backwards, come from a window of
  // the file read in one go, larger at each step; other reads fetch just the record.
  bool InWindow(std::uint64_t offset, std::size_t count) const;
  void FillWindow(std::uint64_t offset, std::size_t count);

  DosFile file_;
  std::size_t length_ = 1;
  std::uint64_t size_ = 0;  // taken at opening, grown by writes
  std::unique_ptr<char[]> window_;
  std::size_t capacity_ = 0;    // bytes the window can hold
  std::size_t windowSize_ = 0;  // bytes read into it
  std::size_t run_ = 0;         // bytes the next step reads ahead
  std::uint64_t windowStart_ = 0;
  std::uint64_t lastOffset_ = 0;
  bool haveLast_ = false;
};

// Integer division rounded to the nearest whole number, a half to the even neighbour.
std::int64_t RoundedQuotient(std::uint64_t numerator, std::uint64_t denominator);
