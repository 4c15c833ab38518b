// The batch commands themselves; each returns its exit status.
#pragma once

#include "batch/batch_support.h"

int RunCheck(const BatchArguments& arguments, const BatchOutput& out);
int RunImport(const BatchArguments& arguments, const BatchOutput& out);
int RunExport(const BatchArguments& arguments, const BatchOutput& out);
int RunStats(const BatchArguments& arguments, const BatchOutput& out);
int RunSort(const BatchArguments& arguments, const BatchOutput& out);
int RunList(const BatchArguments& arguments, const BatchOutput& out);
int RunDupes(const BatchArguments& arguments, const BatchOutput& out);
int RunHtml(const BatchArguments& arguments, const BatchOutput& out);
int RunMove(const BatchArguments& arguments, const BatchOutput& out);
int RunDelete(const BatchArguments& arguments, const BatchOutput& out);
int RunPrune(const BatchArguments& arguments, const BatchOutput& out);
