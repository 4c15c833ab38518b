#include "batch/batch_commands.h"
int RunCheck(const BatchArguments&, const BatchOutput&) { return 1; }
