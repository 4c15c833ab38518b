// The board is worked on by one run of the program at a time.
#pragma once

#include <string>

// Takes the lock file "davazad.lck" in the program directory for the life of the
// process, and removes what killed runs left behind. False when another run holds
// it; busy then holds the line that says so (the caller decides whether to show
// it: a quiet command leaves it to its exit status).
bool LockBoard(std::string& busy);
