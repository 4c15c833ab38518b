// The area table as the batch commands need it: there, with its areas counted.
#pragma once

#include <optional>
#include <string>

#include "batch/batch_support.h"

// The number of areas in ProboDir's filecfg.pro; nullopt, after the error line,
// when the table is missing or cannot be read.
std::optional<int> BatchAreaCount(const BatchArguments& arguments, const BatchOutput& out);
