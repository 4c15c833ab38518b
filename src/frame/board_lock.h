// The board is worked on by one run of the program at a time.
#pragma once

// Takes the lock file "davazad.lck" in the program directory for the life of the
// process, and removes what killed runs left behind. False, after one line on
// standard error, when another run holds it or when it cannot be made or taken
// (nothing works on the board unlocked): the line names the lock file and why.
bool LockBoard();
