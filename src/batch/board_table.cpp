#include "batch/board_table.h"

#include "dos/dos_search.h"
#include "dos/dos_records.h"
#include "dos/failure.h"
#include "probo/area_table.h"
#include "state/program_state.h"

std::optional<int> BatchAreaCount(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  RecordFile table;
  int count = 0;
  const bool opened = WithFailureExpected(dos, [&] {
    if (!FileExists(dos, State.ProboDir + kAreaTableName)) return false;
    if (!OpenAreaTable(dos, State.ProboDir, table)) return false;
    count = AreaCount(table);
    return true;
  });
  if (!opened) {
    out.Error(arguments.command, "Kann die " + kAreaTableName + " in " + Shown(State.ProboDir) + " nicht lesen");
    return std::nullopt;
  }
  return count;
}

std::optional<std::vector<int>> BatchAreas(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out,
                                           const std::vector<std::string>& words, int& status) {
  const auto count = BatchAreaCount(dos, arguments, out);
  if (!count) {
    status = exit_status::kFailure;
    return std::nullopt;
  }
  std::vector<int> areas;
  if (auto problem = ParseAreaNumbers(words, *count, areas)) {
    out.Error(arguments.command, *problem);
    status = exit_status::kUsage;
    return std::nullopt;
  }
  return areas;
}
