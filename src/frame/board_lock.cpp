#include "frame/board_lock.h"

#include <cerrno>
#include <string>
#include <vector>

#include "frame/settings.h"
#include "dos/cp437.h"
#include "dos/dos_paths.h"
#include "dos/failure.h"
#include "dos/instance_lock.h"
#include "dos/own_files.h"

namespace {

// With the board to itself, the program clears what killed runs left behind: in
// the program and Probo directories and wherever such a run noted it worked (the
// description files a killed import extracted among them).
// The program directory is the folder the lock file was just found in.
void RemoveLeftoversOfGoneRuns(DosWorld& dos, const InstanceLock& lock, const std::string& proboDir) {
  std::vector<std::string> folders;
  folders.push_back(lock.hostFolder);
  if (auto host = HostPath(dos, proboDir.empty() ? std::string(".") : proboDir)) folders.push_back(*host);
  RemoveLeftovers(folders);
}

// Why the lock could not be made or taken, for the one line on standard error.
std::string LockFailureText(const InstanceLock& lock, const std::string& dosPath) {
  if (lock.hostPath.empty()) return "die Sperrdatei " + cp437::ToUtf8(dosPath) + " liegt auf keinem Laufwerk";
  std::string text = "die Sperrdatei " + lock.hostPath + " lässt sich nicht " + lock.step + ": ";
  if (lock.error == ENOENT) return text + "der Ordner " + lock.hostFolder + " ist nicht vorhanden";
  return text + SystemReason(lock.error);
}

}  // namespace

BoardLock LockBoard(DosWorld& dos, std::string& line) {
  // The directories are read for the lock alone: the State stays as it is.
  std::string programDir, proboDir;
  ReadEnvironmentInto(dos, programDir, proboDir);
  const std::string dosPath = programDir + "davazad.lck";
  const InstanceLock lock = LockInstance(dos, dosPath);
  if (lock.Held()) {
    RemoveLeftoversOfGoneRuns(dos, lock, proboDir);
    return BoardLock::kHeld;
  }
  if (lock.outcome == InstanceLock::Outcome::kFailed) {
    line = "davazad: " + LockFailureText(lock, dosPath) + "; ohne Sperre wird nicht gearbeitet";
    return BoardLock::kFailed;
  }
  line = "davazad: das Board wird schon von einem anderen davazad bearbeitet";
  if (lock.holderPid > 0) line += " (Prozess " + std::to_string(lock.holderPid) + ")";
  line += "; Sperrdatei " + lock.hostPath;
  return BoardLock::kBusy;
}
