// Files addressed by DOS paths: an open file to read and write, and the
// operations on a file by its path (delete, rename, read-only, times). Every
// operation that fails reports through Fail() (dos/failure.h) to the DOS world
// it works in: with the failure marker at 10 or more it returns false / empty,
// otherwise the program ends.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_file_time.h"
#include "dos/dos_identity.h"

struct DosWorld;

// An open host file addressed by a DOS path. Closed by its destructor.
class DosFile {
 public:
  enum Mode {
    kRead,       // existing file, reading
    kWrite,      // created or emptied, writing
    kAppend,     // created when missing, writing at the end
    kReadWrite,  // created when missing, reading and writing anywhere (record access)
    kCreateNew,  // must not exist yet (exclusive create), writing
  };
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  ~DosFile();

  // The file keeps the world for the failures of its later operations.
  bool Open(DosWorld& dos, const std::string& dosPath, Mode mode,
            std::source_location where = std::source_location::current());
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  // Reads up to count bytes at the current position; fewer at the end of the file.
  std::size_t Read(void* buffer, std::size_t count, std::source_location where = std::source_location::current());
  // Reads up to count bytes at offset without moving the current position.
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count,
                     std::source_location where = std::source_location::current());
  bool Write(const void* buffer, std::size_t count, std::source_location where = std::source_location::current());
  bool Write(std::string_view bytes, std::source_location where = std::source_location::current()) {
    return Write(bytes.data(), bytes.size(), where);
  }
  // Writes the pieces one after another with as few calls as the system allows.
  bool WriteGathered(const std::vector<std::string_view>& pieces,
                     std::source_location where = std::source_location::current());
  bool Seek(std::uint64_t offset, std::source_location where = std::source_location::current());
  std::uint64_t Size() const;
  bool Sync(std::source_location where = std::source_location::current());
  // The same without reporting (safe beside other work): the errno of a failure,
  // 0 when flushed or when the file system has nothing to flush to.
  int FlushQuietly() const;
  bool GetTime(DosFileTime& time) const;
  bool SetTime(const DosFileTime& time);
  // The identity of the open file; exists false when nothing is open.
  FileIdentity Identity() const;
  const std::string& HostName() const { return host_; }
  // The DOS path the file was opened by (for a failure's detail); may be empty.
  const std::string& DosPath() const { return dos_; }
  // The DOS world the file was opened in, which its operations report to; a
  // file that was never opened has none (a fault of the program: logic_error).
  DosWorld& World() const;

 private:
  friend class ReplacementFile;
  friend class FileMapping;
  friend class WholeFileCopy;
  bool OpenHost(DosWorld& dos, const std::string& hostPath, Mode mode);
  std::size_t ReadFrom(std::int64_t offset, void* buffer, std::size_t count);
  DosWorld* world_ = nullptr;
  int fd_ = -1;
  std::string host_;
  std::string dos_;
};

bool DeleteFile(DosWorld& dos, const std::string& dosPath,
                std::source_location where = std::source_location::current());
bool RenameFile(DosWorld& dos, const std::string& fromDosPath, const std::string& toDosPath,
                std::source_location where = std::source_location::current());
// Read-only as on DOS: a file without its owner's write bit is not written, replaced
// or deleted, and a folder without it is a read-only medium (a CD): nothing is
// created in it or deleted from it. Both hold for root too (failure 70).
bool SetReadOnly(DosWorld& dos, const std::string& dosPath, bool readOnly,
                 std::source_location where = std::source_location::current());
bool GetFileTime(DosWorld& dos, const std::string& dosPath, DosFileTime& time,
                 std::source_location where = std::source_location::current());
bool SetFileTime(DosWorld& dos, const std::string& dosPath, const DosFileTime& time,
                 std::source_location where = std::source_location::current());
// Sets the modification time to now without rewriting the file.
bool TouchFile(DosWorld& dos, const std::string& dosPath, std::source_location where = std::source_location::current());
