/*
 * Answers -1 to each command line without running anything.
 */
#include "platform/command.h"
int RunCommandLine(const std::string&) { return -1; }
