// The commands that work on a board without a screen, for cron and scripts:
// davazad check|import|export|stats|sort ...
#pragma once

#include <string>
#include <vector>

struct DosWorld;

// True for the name of a batch command.
bool IsBatchCommand(const std::string& word);
// The names of the batch commands, in the order of the help.
std::vector<std::string> BatchCommandNames();

// Runs the command arguments[0] with the rest of the arguments on the board of the
// profile boardName (or of the environment). Returns the exit status (exit_status).
int RunBatchCommand(DosWorld& dos, const std::vector<std::string>& arguments, std::string boardName);

// What each exit status means, for every --help.
extern const char* const kExitStatusHelp;
