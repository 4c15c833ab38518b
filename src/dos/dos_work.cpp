// The private work folder: made exclusively (mode 0700) under $TMPDIR or /tmp
// when first needed, noted in the run's journal first, reached through the DOS prefix
// "\\DAVAZAD\", and removed with everything in it at the end of the run.
#include "dos/dos_work.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool WorkFolderMade() { return !g_work.folder.empty(); }

std::string dos_host::WorkFolder() {
  if (!g_work.folder.empty()) return g_work.folder;
  // Noted in the journal before it is made, so that the next start removes it
  // should this run be killed.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string folder = Join(WorkFolderBase(), FreshWorkFolderName());
    if (NoteWorkFolder(folder) != 0) return "";
    if (::mkdir(folder.c_str(), 0700) == 0) {
      g_work.folder = folder;
      g_work.owner = ::getpid();
      return g_work.folder;
    }
    if (errno != EEXIST) return "";
  }
  return "";
}

std::string WorkFilePath(const std::string& name) {
  dos_host::WorkFolder();
  return std::string(dos_host::kWorkPrefix) + name;
}

void RemoveWorkFolder() {
  if (g_work.folder.empty() || g_work.owner != ::getpid()) return;
  // Everything in it goes with it, also what a failure left there.
  std::error_code ec;
  std::filesystem::remove_all(g_work.folder, ec);
  g_work.folder.clear();
}

bool InWorkArea(const std::string& dosPath) {
  auto parsed = dos_host::Parse(dosPath);
  if (!parsed) return false;
  if (parsed->drive < 0) return true;
  std::error_code ec;
  // A path whose every component is there and no link, below a root that is its
  // own real place, is its real place as it is spelt; only another one is resolved.
  bool withoutLinks = false;
  const std::string resolved = dos_host::Resolve(*parsed, withoutLinks);
  const std::filesystem::path host = withoutLinks && dos_host::RealRoot(parsed->drive) == parsed->rootHost
                                         ? std::filesystem::path(resolved).lexically_normal()
                                         : std::filesystem::weakly_canonical(resolved, ec);
  // The base is the same for every path a run asks about: its real place is found
  // once for each spelling of it.
  static std::pair<std::string, std::filesystem::path> canonicalBase;
  const std::string spelt = dos_host::WorkFolderBase();
  if (canonicalBase.first != spelt || canonicalBase.second.empty())
    canonicalBase = {spelt, std::filesystem::weakly_canonical(spelt, ec)};
  const std::filesystem::path& base = canonicalBase.second;
  auto relative = host.lexically_relative(base);
  if (relative.empty() || *relative.begin() == "..") return false;
  return WorkFolderOwner(relative.begin()->string()).has_value();
}
