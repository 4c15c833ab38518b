// The private work folder: made exclusively (mode 0700) under $TMPDIR or /tmp
// when first needed, noted in the run's journal first, reached through the DOS prefix
// "\\DAVAZAD\", and removed with everything in it at the end of the run.
#include "dos/dos_work.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "dos/dos_host.h"
#include "dos/dos_world.h"
#include "dos/failure.h"
#include "dos/own_files.h"
#include "dos/run_journal.h"

std::string dos_host::WorkFolderBase() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp == '/' ? tmp : "/tmp";
}

bool WorkFolderMade(const DosWorld& dos) { return !dos.work.folder.empty(); }

std::string dos_host::WorkFolderHost(DosWorld& dos) {
  WorkFolder& work = dos.work;
  if (!work.folder.empty()) return work.folder;
  // Noted in the journal before it is made, so that the next start removes it
  // should this run be killed.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string folder = Join(WorkFolderBase(), FreshWorkFolderName());
    // Whoever fails for the missing folder says why.
    if (const int error = NoteWorkFolder(dos, folder)) {
      NoteFailureReason(dos, "das Journal " + JournalPath(dos) + " läßt sich nicht schreiben: " + SystemReason(error));
      return "";
    }
    if (::mkdir(folder.c_str(), 0700) == 0) {
      work.folder = folder;
      work.owner = ::getpid();
      return work.folder;
    }
    if (errno != EEXIST) {
      NoteHostFailure(dos, folder, errno);
      return "";
    }
  }
  return "";
}

std::string WorkFilePath(DosWorld& dos, const std::string& name) {
  dos_host::WorkFolderHost(dos);
  return std::string(dos_host::kWorkPrefix) + name;
}

void RemoveWorkFolder(DosWorld& dos) {
  WorkFolder& work = dos.work;
  if (work.folder.empty() || work.owner != ::getpid()) return;
  // Everything in it goes with it, also what a failure left there.
  std::error_code ec;
  std::filesystem::remove_all(work.folder, ec);
  work.folder.clear();
}

DosWorld::~DosWorld() {
  RemoveWorkFolder(*this);
  LetGoOfJournal(journal);
}

bool InWorkArea(DosWorld& dos, const std::string& dosPath) {
  auto parsed = dos_host::Parse(dos, dosPath);
  if (!parsed) return false;
  if (parsed->drive < 0) return true;
  std::error_code ec;
  // A path whose every component is there and no link, below a root that is its
  // own real place, is its real place as it is spelt; only another one is resolved.
  // (Parse has applied "." and "..", and a real root is in its normal form.)
  bool withoutLinks = false;
  const std::string resolved = dos_host::Resolve(dos, *parsed, withoutLinks);
  std::string host = withoutLinks && dos_host::RealRoot(dos, parsed->drive) == parsed->rootHost
                         ? resolved
                         : std::filesystem::weakly_canonical(resolved, ec).string();
  // The base is the same for every path a run asks about: its real place is found
  // once for each spelling of it.
  WorkFolder& work = dos.work;
  const std::string spelt = dos_host::WorkFolderBase();
  if (work.baseSpelt != spelt || work.realBase.empty()) {
    work.baseSpelt = spelt;
    work.realBase = std::filesystem::weakly_canonical(spelt, ec).string();
    while (work.realBase.size() > 1 && work.realBase.back() == '/') work.realBase.pop_back();
  }
  // Both are whole normal paths: the first name below the base, if the path is below it.
  const std::string& base = work.realBase;
  const std::size_t from = base == "/" ? 1 : base.size() + 1;
  if (host.size() <= from || host.compare(0, base.size(), base) != 0 || host[from - 1] != '/') return false;
  const std::size_t end = host.find('/', from);
  return WorkFolderOwner(std::string_view(host).substr(from, end == std::string::npos ? end : end - from)).has_value();
}
