// The private work folder: made with mkdtemp (exclusive, mode 0700) under
// $TMPDIR or /tmp when first needed, reached through the DOS prefix
// "\\DAVAZAD\", and removed with everything in it at the end of the run.
#include "dos/dos_work.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "dos/dos_host.h"
#include "dos/dos_world.h"
#include "dos/own_files.h"

std::string dos_host::WorkFolderBase() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp == '/' ? tmp : "/tmp";
}

std::string dos_host::WorkFolderHost(DosWorld& dos) {
  WorkFolder& work = dos.work;
  if (!work.folder.empty()) return work.folder;
  std::string pattern = Join(WorkFolderBase(), "davazad-" + std::to_string(::getpid()) + "-XXXXXX");
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) return "";
  work.folder = buffer.data();
  work.owner = ::getpid();
  work.noted.clear();
  return work.folder;
}

std::string WorkFilePath(DosWorld& dos, const std::string& name) {
  dos_host::WorkFolderHost(dos);
  return std::string(dos_host::kWorkPrefix) + name;
}

void RemoveWorkFolder(DosWorld& dos) {
  WorkFolder& work = dos.work;
  if (work.folder.empty() || work.owner != ::getpid()) return;
  // What the run made for a moment goes with it, also when a failure ended it
  // before it could remove that, or a removal on the way failed.
  RemoveWhatThisRunLeft(work.folder);
  std::error_code ec;
  std::filesystem::remove_all(work.folder, ec);
  work.folder.clear();
  work.noted.clear();
}

DosWorld::~DosWorld() { RemoveWorkFolder(*this); }

bool InWorkArea(DosWorld& dos, const std::string& dosPath) {
  auto parsed = dos_host::Parse(dos, dosPath);
  if (!parsed) return false;
  if (parsed->drive < 0) return true;
  std::error_code ec;
  const std::filesystem::path host = std::filesystem::weakly_canonical(dos_host::Resolve(dos, *parsed), ec);
  const std::filesystem::path base = std::filesystem::weakly_canonical(dos_host::WorkFolderBase(), ec);
  auto relative = host.lexically_relative(base);
  if (relative.empty() || *relative.begin() == "..") return false;
  return WorkFolderOwner(relative.begin()->string()).has_value();
}
