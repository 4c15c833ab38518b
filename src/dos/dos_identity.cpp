// File identities: what tells whether a file is still the version that was read.
#include "dos/dos_identity.h"

#include <sys/stat.h>

#include "dos/dos_file.h"
#include "dos/dos_host.h"

FileIdentity dos_host::IdentityOfStat(const struct stat& st) {
  FileIdentity identity;
  identity.exists = true;
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  identity.size = static_cast<std::uint64_t>(st.st_size);
  identity.seconds = st.st_mtim.tv_sec;
  identity.nanoseconds = st.st_mtim.tv_nsec;
  return identity;
}

FileIdentity DosFile::Identity() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return {};
  return dos_host::IdentityOfStat(st);
}

FileIdentity IdentityOf(DosWorld& dos, const std::string& dosPath) {
  auto parsed = dos_host::Parse(dos, dosPath);
  struct stat st {};
  if (!parsed || ::stat(dos_host::Resolve(dos, *parsed).c_str(), &st) != 0) return {};
  return dos_host::IdentityOfStat(st);
}

FileIdentity dos_host::IdentityOfHost(const std::string& hostPath) {
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) return {};
  return dos_host::IdentityOfStat(st);
}

std::uint64_t LinkCount(DosWorld& dos, const std::string& dosPath) {
  auto parsed = dos_host::Parse(dos, dosPath);
  struct stat st {};
  if (!parsed || ::stat(dos_host::Resolve(dos, *parsed).c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_nlink);
}

std::uint64_t LinksOfOrdinaryFile(DosWorld& dos, const std::string& dosPath) {
  auto parsed = dos_host::Parse(dos, dosPath);
  struct stat st {};
  if (!parsed || ::stat(dos_host::Resolve(dos, *parsed).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<std::uint64_t>(st.st_nlink);
}
