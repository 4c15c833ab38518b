// The whole of an open file in memory, for record work that would otherwise read and
// write piece by piece. A writable mapping changes the file itself (the file must be
// open for reading and writing). Map gives false for an empty file or a file system
// that cannot map; the caller then reads and writes as usual.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/dos_file.h"

class FileMapping {
 public:
  FileMapping() = default;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  ~FileMapping() { Unmap(); }

  bool Map(const DosFile& file, std::uint64_t size, bool writable);
  void Unmap();
  char* Data() const { return data_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};
