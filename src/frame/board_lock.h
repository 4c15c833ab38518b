// The board is worked on by one run of the program at a time.
#pragma once

#include <string>

struct DosWorld;

enum class BoardLock {
  kHeld,    // the board is ours
  kBusy,    // another run holds it
  kFailed,  // the lock file cannot be made or taken: nothing works on the board unlocked
};

// Takes the lock file "davazad.lck" in the program directory for the life of the
// process, and removes what killed runs left behind. When the board is not ours,
// line holds the one line that says why, naming the lock file (the caller shows
// it, or leaves a busy board to the exit status in a quiet command).
BoardLock LockBoard(DosWorld& dos, std::string& line);
