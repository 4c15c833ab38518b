// The DOS world of one process: which host folder each drive letter stands for
// and each drive's current directory, the private work folder, the run's
// journal, the failure discipline, and the DOS names of the folders read last.
// main builds it once and every file and directory operation takes it (the file
// classes when they are opened), so what those operations share travels with the
// call instead of living in program-wide variables. It outlives a restart of the
// program: the working place stays where it was, and the failure marker starts
// at 0 again.
#pragma once

#include "dos/dos_drives.h"
#include "dos/dos_work.h"
#include "dos/failure.h"
#include "dos/name_cache.h"
#include "dos/run_journal.h"

struct DosWorld {
  DriveMap drives;
  WorkFolder work;
  RunJournal journal;
  FailureState failure;
  NameCache names;

  DosWorld() = default;
  DosWorld(const DosWorld&) = delete;
  DosWorld& operator=(const DosWorld&) = delete;
  // Removes the work folder, as RemoveWorkFolder does, and lets go of the journal
  // (the end of a run, which writes it, is the program's: ClearUpThisRun).
  ~DosWorld();
};
