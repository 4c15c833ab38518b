// Whole files mapped into memory for record work.
#include "dos/dos_mapping.h"

#include <sys/mman.h>

#include "dos/bus_error.h"
#include "dos/dos_file.h"

bool FileMapping::Map(const DosFile& file, std::uint64_t size, bool writable) {
  Unmap();
  if (!file.IsOpen() || size == 0 || size > SIZE_MAX) return false;
  CatchBusErrors();  // another program may cut the file short while it is mapped (once)
  // Filled at once: the work that follows touches every page anyway.
  void* data = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | (writable ? PROT_WRITE : 0),
                      MAP_SHARED | MAP_POPULATE, file.fd_, 0);
  if (data == MAP_FAILED) return false;
  data_ = static_cast<char*>(data);
  size_ = static_cast<std::size_t>(size);
  return true;
}

void FileMapping::Unmap() {
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}
