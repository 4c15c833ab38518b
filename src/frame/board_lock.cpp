#include "frame/board_lock.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/dos_paths.h"
#include "dos/failure.h"
#include "dos/instance_lock.h"
#include "dos/locale_text.h"
#include "dos/run_journal.h"
#include "frame/settings.h"
#include "probo/area_paths.h"
#include "probo/operation_journal.h"
#include "terminal/printed_line.h"

namespace {

// With the board to itself, the program finishes or undoes what a killed run
// left under way and clears what it left behind, as its journal beside the lock
// says; without a journal there is nothing to do. What cannot be done is said
// in a line each and stays in the journal for the next start.
void ClearUpAfterGoneRuns(DosWorld& dos, const InstanceLock& lock, const std::string& programDir,
                          const std::string& proboDir) {
  UseJournalFolder(dos, lock.hostFolder);
  const auto everyPlace = [&] { return OwnFilePlaces(dos, proboDir, programDir); };
  for (const std::string& problem : ClearUpGoneRuns(dos, lock.hostFolder, everyPlace))
    PrintLine(stderr, "davazad: nach einem abgebrochenen Lauf: " + problem, LocaleCharset());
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
  // The directories are read for the lock alone, before the run reads its settings.
  std::string programDir, proboDir;
  ReadEnvironmentInto(dos, programDir, proboDir);
  const std::string dosPath = programDir + "davazad.lck";
  const InstanceLock lock = LockInstance(dos, dosPath);
  if (lock.Held()) {
    ClearUpAfterGoneRuns(dos, lock, programDir, proboDir);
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
