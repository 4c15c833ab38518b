// The private work folder: made with mkdtemp (exclusive, mode 0700) under
// $TMPDIR or /tmp when first needed, reached through the DOS prefix
// "\\DAVAZAD\", and removed with everything in it at the end of the run.
#include "dos/dos_work.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "dos/dos_host.h"
#include "dos/own_files.h"

namespace {
WorkFolderState g_work;  // a forked child never removes its parent's folder
}  // namespace

WorkFolderState SaveWorkFolderState() { return g_work; }
void RestoreWorkFolderState(const WorkFolderState& state) { g_work = state; }

std::string dos_host::WorkFolderBase() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp == '/' ? tmp : "/tmp";
}

std::string dos_host::WorkFolder() {
  if (!g_work.folder.empty()) return g_work.folder;
  std::string pattern = Join(WorkFolderBase(), "davazad-" + std::to_string(::getpid()) + "-XXXXXX");
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) return "";
  g_work.folder = buffer.data();
  g_work.owner = ::getpid();
  return g_work.folder;
}

std::string WorkFilePath(const std::string& name) {
  dos_host::WorkFolder();
  return std::string(dos_host::kWorkPrefix) + name;
}

void RemoveWorkFolder() {
  if (g_work.folder.empty() || g_work.owner != ::getpid()) return;
  // What the run made for a moment goes with it, also when a failure ended it
  // before it could remove that, or a removal on the way failed.
  RemoveWhatThisRunLeft(g_work.folder);
  std::error_code ec;
  std::filesystem::remove_all(g_work.folder, ec);
  g_work.folder.clear();
}

bool InWorkArea(const std::string& dosPath) {
  auto parsed = dos_host::Parse(dosPath);
  if (!parsed) return false;
  if (parsed->drive < 0) return true;
  std::error_code ec;
  const std::filesystem::path host = std::filesystem::weakly_canonical(dos_host::Resolve(*parsed), ec);
  const std::filesystem::path base = std::filesystem::weakly_canonical(dos_host::WorkFolderBase(), ec);
  auto relative = host.lexically_relative(base);
  if (relative.empty() || *relative.begin() == "..") return false;
  return WorkFolderOwner(relative.begin()->string()).has_value();
}
