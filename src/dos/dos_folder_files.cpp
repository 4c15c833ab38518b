// The ordinary files of one folder as the host names them, for comparing a file
// list with what is really there.
#include "dos/dos_folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "dos/cp437.h"
#include "dos/dos_paths.h"
#include "dos/dos_host.h"

std::optional<std::vector<FolderFile>> FilesInFolder(DosWorld& dos, const std::string& dosDirectory) {
  auto parsed = dos_host::Parse(dos, dosDirectory);
  if (!parsed) return std::nullopt;
  const std::string host = dos_host::Resolve(dos, *parsed);
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  int error = 0;
  // Read once and named once: the folder is not asked again for a path in it, so
  // the names of the last folders are not kept either.
  auto listing = dos_host::WithDosNamesOf(dos_host::HostNamesOf(host, &error));
  if (error) return std::nullopt;
  // Each entry is looked up from the open folder, not by its whole path again.
  const int folder = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return std::nullopt;
  std::vector<FolderFile> files;
  files.reserve(listing.size());
  for (auto& entry : listing) {
    if (::fstatat(folder, entry.hostName.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    // An ASCII name is its own CP437 spelling; another is spelled in CP437 only
    // when that spelling leads back to it (a glyph such as U+263A would lead to
    // the control byte 0x01).
    const bool ascii = std::all_of(entry.hostName.begin(), entry.hostName.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    auto name = ascii ? std::nullopt : cp437::FromUtf8(entry.hostName);
    if (name && cp437::ToUtf8(*name) != entry.hostName) name.reset();
    const bool spelled = ascii || name.has_value();
    files.push_back({name ? std::move(*name) : std::move(entry.hostName), std::move(entry.dosName),
                     static_cast<std::uint64_t>(st.st_size), {st.st_mtim.tv_sec, st.st_mtim.tv_nsec},
                     static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), spelled});
  }
  ::close(folder);
  return files;
}

std::string HostSpelling(const FolderFile& file) { return file.spelled ? cp437::ToUtf8(file.hostName) : file.hostName; }

std::string ResolvedHostFolder(DosWorld& dos, const std::string& dosDirectory) {
  const auto host = HostPath(dos, dosDirectory);
  if (!host) return "";
  std::error_code ec;
  std::string resolved = std::filesystem::weakly_canonical(*host, ec).string();
  if (ec) resolved = std::filesystem::path(*host).lexically_normal().string();
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  return resolved;
}
