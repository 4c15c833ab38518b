// File identities: what tells whether a file is still the version that was read.
// Writing, replacing or touching a file gives it another identity.
#pragma once

#include <cstdint>
#include <string>

struct DosWorld;

// One version of a file. A missing file has the identity with exists false.
struct FileIdentity {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t seconds = 0;  // modification time
  std::int64_t nanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of the file a DOS path names now (links followed).
FileIdentity IdentityOf(DosWorld& dos, const std::string& dosPath);
// How many names (hard links) the file a DOS path names has; 0 when it is missing.
std::uint64_t LinkCount(DosWorld& dos, const std::string& dosPath);
// The same for an ordinary file alone: 0 also where the path names a folder or a
// device. One look tells whether the file is there and whether it has a second name.
std::uint64_t LinksOfOrdinaryFile(DosWorld& dos, const std::string& dosPath);
