// One run of the program per board: an exclusive lock on a file in the program
// directory, held until the process ends (also by a kill: the system drops it).
// A lock that cannot be made or taken is a result of its own: nothing may then
// work on the board, since another run could not be kept out.
#pragma once

#include <string>

struct DosWorld;

struct InstanceLock {
  enum class Outcome {
    kHeld,    // the lock is ours
    kTaken,   // another process has it
    kFailed,  // it could not be made or taken (see step and error)
  };
  Outcome outcome = Outcome::kFailed;
  int holderPid = 0;       // kTaken: the process that has it, 0 unknown
  const char* step = "";   // kFailed: what could not be done ("anlegen", "öffnen", "sperren")
  int error = 0;           // kFailed: the system's errno of that step; 0: the path lies on no drive
  std::string hostPath;    // the lock file on the host (empty when on no drive)
  std::string hostFolder;  // the folder it lies in
  bool Held() const { return outcome == Outcome::kHeld; }
};

// Locks dosPath, writing our process number into it. A lock file that exists but
// cannot be written (a read-only medium, another user's file) still locks when it
// can be read; a number that cannot be written leaves the lock held.
InstanceLock LockInstance(DosWorld& dos, const std::string& dosPath);
