// The board is worked on by one run of the program at a time.
#pragma once

// Takes the lock file "davazad.lck" in the program directory for the life of the
// process, and removes what killed runs left behind. False, after one line on
// standard error, when another run holds it.
bool LockBoard();
