// One run of the program per board: an exclusive lock on a file in the program
// directory, held until the process ends (also by a kill: the system drops it).
#pragma once

#include <string>

struct InstanceLock {
  bool held = false;       // the lock is ours (or the folder cannot hold one)
  int holderPid = 0;       // when not held: the process that has it, 0 unknown
  std::string hostPath;    // the lock file on the host
  std::string hostFolder;  // the folder it lies in (empty with hostPath)
};

// Locks dosPath, writing our process number into it. A folder that is missing or
// read-only cannot hold a lock file; the program then goes on without one.
InstanceLock LockInstance(const std::string& dosPath);
