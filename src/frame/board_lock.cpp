#include "frame/board_lock.h"

#include <cstdio>
#include <string>
#include <vector>

#include "frame/settings.h"
#include "dos/dos_fs.h"
#include "dos/instance_lock.h"
#include "dos/run_journal.h"
#include "probo/operation_journal.h"

namespace {

// With the board to itself, the program finishes or undoes what a killed run
// left under way and clears what it left behind, as its journal beside the lock
// says; without a journal there is nothing to do. What cannot be done is said
// in a line each and stays in the journal for the next start.
void ClearUpAfterGoneRuns(const InstanceLock& lock) {
  if (lock.hostFolder.empty()) return;
  UseJournalFolder(lock.hostFolder);
  for (const std::string& problem : ClearUpGoneRuns(lock.hostFolder))
    std::fprintf(stderr, "davazad: nach einem abgebrochenen Lauf: %s\n", problem.c_str());
}

}  // namespace

bool LockBoard() {
  // The directories are read for the lock alone: the State stays as it is.
  std::string programDir, proboDir;
  ReadEnvironmentInto(programDir, proboDir);
  const InstanceLock lock = LockInstance(programDir + "davazad.lck");
  if (lock.held) ClearUpAfterGoneRuns(lock);
  if (lock.held) return true;
  std::fputs("davazad: das Board wird schon von einem anderen davazad bearbeitet", stderr);
  if (lock.holderPid > 0) std::fprintf(stderr, " (Prozess %d)", lock.holderPid);
  std::fprintf(stderr, "; Sperrdatei %s\n", lock.hostPath.c_str());
  return false;
}
