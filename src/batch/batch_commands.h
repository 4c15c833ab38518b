// The batch commands themselves; each returns its exit status.
// Private to batch/.
#pragma once

#include "batch/batch_support.h"

struct DosWorld;

int RunCheck(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
int RunImport(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
int RunExport(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
int RunStats(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
int RunSort(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
int RunList(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
int RunDupes(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
int RunHtml(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
int RunMove(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
int RunDelete(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
int RunPrune(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);
