// The area table as the batch commands need it: there, with its areas counted.
// Private to batch/.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/batch_support.h"
#include "probo/area_table.h"

struct DosWorld;

// Why the table (filecfg.pro, msgareas.pb) in proboDir cannot be used: missing,
// or the search for it failed (with the cause); "" when it is there.
std::string TableProblem(DosWorld& dos, const std::string& proboDir, const std::string& tableName);

// The number of areas in ProboDir's filecfg.pro; nullopt, after the error line,
// when the table is missing or cannot be read.
std::optional<int> BatchAreaCount(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out);

// The area numbers among words, checked against the table; nullopt, after the error
// line, with status set to the command's exit status (no table: a failure, a bad number: bad usage).
std::optional<std::vector<int>> BatchAreas(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out,
                                           const std::vector<std::string>& words, int& status);

// What is wrong with the paths of an area record, one text per path that cannot be
// used ("Dateiliste C:\PB\X.BBS: liegt auf keinem Laufwerk"); empty when both can.
std::vector<std::string> AreaPathProblems(DosWorld& dos, const AreaRecord& record);
