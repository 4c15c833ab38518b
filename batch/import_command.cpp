#include "batch/batch_commands.h"
int RunImport(const BatchArguments&, const BatchOutput&) { return 1; }
