#include "batch/board_table.h"

#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/failure.h"
#include "probo/area_paths.h"
#include "probo/area_table.h"

std::string TableProblem(DosWorld& dos, const std::string& proboDir, const std::string& tableName) {
  const std::string path = proboDir + tableName;
  bool there = false;
  if (!WithFailureExpected(dos, [&] { there = FileExists(dos, path); }))
    return "Kann die " + tableName + " nicht lesen: " + ExpectedFailureText(dos);
  if (!there) return "Kann die " + tableName + " nicht finden: " + PathText(dos, path) + " gibt es nicht (PB= setzen)";
  return "";
}

std::optional<int> BatchAreaCount(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  if (const std::string problem = TableProblem(dos, arguments.settings.proboDir, kAreaTableName); !problem.empty()) {
    out.Error(arguments.command, problem);
    return std::nullopt;
  }
  RecordFile table;
  int count = 0;
  const bool opened = WithFailureExpected(dos, [&] {
    if (!OpenAreaTable(dos, arguments.settings.proboDir, table)) return false;
    count = AreaCount(table);
    return true;
  });
  if (!opened) {
    out.Error(arguments.command, "Kann die " + kAreaTableName + " nicht lesen: " + ExpectedFailureText(dos));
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

std::vector<std::string> AreaPathProblems(DosWorld& dos, const AreaRecord& record) {
  std::vector<std::string> problems;
  auto add = [&](const std::string& what, const std::string& path, const std::string& problem) {
    if (!problem.empty()) problems.push_back(what + (path.empty() ? " " : " " + Shown(path) + ": ") + problem);
  };
  const std::string list = PathValue(record.FileListPath()), folder = PathValue(record.DownloadPath());
  const RecordPathProblems found = PathProblemsOfRecord(dos, list, folder);
  add("Dateiliste", list, found.list);
  add("Download-Verzeichnis", folder, found.download);
  return problems;
}
