// The ordinary files of one folder as the host names them, for comparing a file
// list with what is really there.
#include "dos/dos_folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "dos/cp437.h"
#include "dos/dos_host.h"
#include "dos/dos_paths.h"
#include "dos/own_files.h"

std::optional<FolderReading> ReadFolder(DosWorld& dos, const std::string& dosDirectory) {
  auto parsed = dos_host::Parse(dos, dosDirectory);
  if (!parsed) return std::nullopt;
  FolderReading reading;
  reading.hostFolder = dos_host::Resolve(dos, *parsed);
  // Each entry's status is asked from the open folder while it is listed: the
  // folder is opened once and no entry is looked up by its whole path.
  struct Entry {
    std::string name;
    bool file = false;
    std::uint64_t size = 0, device = 0, inode = 0;
    DosFileTime time;
  };
  std::vector<Entry> entries;
  const int error = dos_host::ForEachEntry(reading.hostFolder, [&](int folder, const char* name) {
    Entry& entry = entries.emplace_back();
    entry.name = name;
    struct stat st {};
    if (::fstatat(folder, name, &st, 0) == 0 && S_ISREG(st.st_mode)) {
      entry.file = true;
      entry.size = static_cast<std::uint64_t>(st.st_size);
      entry.time = {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
      entry.device = static_cast<std::uint64_t>(st.st_dev);
      entry.inode = static_cast<std::uint64_t>(st.st_ino);
    }
  });
  if (error) return std::nullopt;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  reading.names.reserve(entries.size());
  reading.files.reserve(entries.size());
  for (Entry& entry : entries) {
    if (OwnFileOwner(entry.name)) reading.ownFiles.push_back(entry.name);
    if (entry.file) {
      // An ASCII name is its own CP437 spelling; another is spelled in CP437 only
      // when that spelling leads back to it (a glyph such as U+263A would lead to
      // the control byte 0x01).
      const bool ascii = std::all_of(entry.name.begin(), entry.name.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      auto name = ascii ? std::nullopt : cp437::FromUtf8(entry.name);
      if (name && cp437::ToUtf8(*name) != entry.name) name.reset();
      const bool spelled = ascii || name.has_value();
      reading.files.push_back(
          {name ? std::move(*name) : entry.name, "", entry.size, entry.time, entry.device, entry.inode, spelled});
      reading.entryOfFile.push_back(reading.names.size());
    }
    reading.names.push_back(std::move(entry.name));
  }
  return reading;
}

void NameFolderFiles(FolderReading& reading) {
  if (reading.named) return;
  reading.named = true;
  // The DOS names follow the host-name order of every entry, folders included.
  auto listing = dos_host::WithDosNamesOf(std::move(reading.names));
  for (std::size_t i = 0; i < reading.files.size(); ++i)
    reading.files[i].dosName = std::move(listing[reading.entryOfFile[i]].dosName);
  reading.names.clear();
}

void ForgetEntries(FolderReading& reading, const std::vector<std::string>& gone) {
  if (gone.empty()) return;
  const auto isGone = [&](const std::string& name) { return std::find(gone.begin(), gone.end(), name) != gone.end(); };
  std::vector<std::string> names;
  std::vector<FolderFile> files;
  std::vector<std::size_t> entryOfFile;
  for (std::size_t entry = 0, file = 0; entry < reading.names.size(); ++entry) {
    const bool isFile = file < reading.entryOfFile.size() && reading.entryOfFile[file] == entry;
    if (!isGone(reading.names[entry])) {
      if (isFile) {
        entryOfFile.push_back(names.size());
        files.push_back(std::move(reading.files[file]));
      }
      names.push_back(std::move(reading.names[entry]));
    }
    if (isFile) ++file;
  }
  reading.names = std::move(names);
  reading.files = std::move(files);
  reading.entryOfFile = std::move(entryOfFile);
  std::erase_if(reading.ownFiles, isGone);
}

std::optional<std::vector<FolderFile>> FilesInFolder(DosWorld& dos, const std::string& dosDirectory) {
  auto reading = ReadFolder(dos, dosDirectory);
  if (!reading) return std::nullopt;
  NameFolderFiles(*reading);
  return std::move(reading->files);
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
