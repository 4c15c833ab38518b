#include "batch/board_table.h"

#include "dos/dos_search.h"
#include "dos/dos_records.h"
#include "dos/failure.h"
#include "probo/area_paths.h"
#include "probo/area_table.h"

std::string TableProblem(const std::string& proboDir, const std::string& tableName) {
  const std::string path = proboDir + tableName;
  bool there = false;
  if (!WithFailureExpected([&] { there = FileExists(path); }))
    return "Kann die " + tableName + " nicht lesen: " + ExpectedFailureText();
  if (!there) return "Kann die " + tableName + " nicht finden: " + PathText(path) + " gibt es nicht (PB= setzen)";
  return "";
}

std::optional<int> BatchAreaCount(const BatchArguments& arguments, const BatchOutput& out) {
  if (const std::string problem = TableProblem(arguments.settings.proboDir, kAreaTableName); !problem.empty()) {
    out.Error(arguments.command, problem);
    return std::nullopt;
  }
  RecordFile table;
  int count = 0;
  const bool opened = WithFailureExpected([&] {
    if (!OpenAreaTable(arguments.settings.proboDir, table)) return false;
    count = AreaCount(table);
    return true;
  });
  if (!opened) {
    out.Error(arguments.command, "Kann die " + kAreaTableName + " nicht lesen: " + ExpectedFailureText());
    return std::nullopt;
  }
  return count;
}

std::optional<std::vector<int>> BatchAreas(const BatchArguments& arguments, const BatchOutput& out,
                                           const std::vector<std::string>& words, int& status) {
  const auto count = BatchAreaCount(arguments, out);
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

std::vector<std::string> AreaPathProblems(const AreaRecord& record) {
  std::vector<std::string> problems;
  auto add = [&](const std::string& what, const std::string& path, const std::string& problem) {
    if (!problem.empty()) problems.push_back(what + (path.empty() ? " " : " " + Shown(path) + ": ") + problem);
  };
  const std::string list = PathValue(record.FileListPath()), folder = PathValue(record.DownloadPath());
  add("Dateiliste", list, ListPathProblem(list));
  add("Download-Verzeichnis", folder, DownloadPathProblem(folder));
  return problems;
}
