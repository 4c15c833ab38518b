#include "frame/board_lock.h"

#include <string>
#include <vector>

#include "frame/settings.h"
#include "dos/dos_fs.h"
#include "dos/instance_lock.h"
#include "dos/own_files.h"

namespace {

// With the board to itself, the program clears what killed runs left behind: in
// the program and Probo directories and wherever such a run noted it worked (the
// description files a killed import extracted among them).
// The program directory is the folder the lock file was just found in.
void RemoveLeftoversOfGoneRuns(const InstanceLock& lock, const std::string& programDir, const std::string& proboDir) {
  std::vector<std::string> folders;
  if (!lock.hostFolder.empty())
    folders.push_back(lock.hostFolder);
  else if (auto host = HostPath(programDir.empty() ? std::string(".") : programDir))
    folders.push_back(*host);
  if (auto host = HostPath(proboDir.empty() ? std::string(".") : proboDir)) folders.push_back(*host);
  RemoveLeftovers(folders);
}

}  // namespace

bool LockBoard(std::string& busy) {
  // The directories are read for the lock alone: the State stays as it is.
  std::string programDir, proboDir;
  ReadEnvironmentInto(programDir, proboDir);
  const InstanceLock lock = LockInstance(programDir + "davazad.lck");
  if (lock.held) RemoveLeftoversOfGoneRuns(lock, programDir, proboDir);
  if (lock.held) return true;
  busy = "davazad: das Board wird schon von einem anderen davazad bearbeitet";
  if (lock.holderPid > 0) busy += " (Prozess " + std::to_string(lock.holderPid) + ")";
  busy += "; Sperrdatei " + lock.hostPath;
  return false;
}
