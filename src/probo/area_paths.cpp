#include "probo/area_paths.h"

#include <cctype>

#include "dos/dos_drives.h"
#include "dos/dos_paths.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/dos_work.h"
#include "dos/failure.h"
#include "probo/area_table.h"

namespace {

// readyDrive: the letter of a drive found ready for another path of the same
// record (0: none), which need not be asked again; set when this path's is.
std::string PathProblem(DosWorld& dos, const std::string& path, char& readyDrive) {
  if (path.empty()) return "ist nicht eingetragen";
  if (path.find_first_of("*?") != std::string::npos) return "enthält * oder ?";
  // A colon belongs after the drive letter only: "LISTE:" names no file of a folder.
  if (const std::size_t colon = path.find(':'); colon != std::string::npos && colon != 1)
    return "enthält einen Doppelpunkt, der nicht hinter dem Laufwerksbuchstaben steht";
  if (!OnMappedDrive(dos, path)) return "liegt auf keinem Laufwerk";
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    if (letter != readyDrive && !WithFailureExpected(dos, [&] { return DriveReady(dos, letter); }))
      return DriveNotReadyReason(dos, path[0]);
    readyDrive = letter;
  }
  if (InWorkArea(dos, path)) return "liegt im Arbeitsbereich des Programms";
  return "";
}

std::string ListProblem(DosWorld& dos, const std::string& listPath, char& readyDrive) {
  std::string problem = PathProblem(dos, listPath, readyDrive);
  if (!problem.empty()) return problem;
  if (listPath.back() == '\\' || listPath.back() == '/') return "endet mit \\ (ein Verzeichnis, keine Datei)";
  const std::size_t cut = listPath.find_last_of("\\/");
  const std::string name = listPath.substr(cut == std::string::npos ? (listPath[1] == ':' ? 2 : 0) : cut + 1);
  if (!IsPlainFileName(name)) return "nennt keine Datei";
  bool folder = false;
  WithFailureExpected(dos, [&] { folder = DirectoryExists(dos, listPath); });
  return folder ? "ist ein Verzeichnis, keine Datei" : "";
}

}  // namespace

std::string ListPathProblem(DosWorld& dos, const std::string& listPath) {
  char readyDrive = 0;
  return ListProblem(dos, listPath, readyDrive);
}

std::string DownloadPathProblem(DosWorld& dos, const std::string& downloadPath) {
  char readyDrive = 0;
  return PathProblem(dos, downloadPath, readyDrive);
}

RecordPathProblems PathProblemsOfRecord(DosWorld& dos, const std::string& listPath, const std::string& downloadPath) {
  char readyDrive = 0;
  RecordPathProblems problems;
  problems.list = ListProblem(dos, listPath, readyDrive);
  problems.download = PathProblem(dos, downloadPath, readyDrive);
  return problems;
}

bool UsableListPath(DosWorld& dos, const std::string& listPath) { return ListPathProblem(dos, listPath).empty(); }

bool UsableDownloadPath(DosWorld& dos, const std::string& downloadPath) {
  return DownloadPathProblem(dos, downloadPath).empty();
}

std::vector<std::string> OwnFilePlaces(DosWorld& dos, const std::string& proboDir, const std::string& programDir) {
  std::vector<std::string> places;
  auto add = [&](const std::string& dosPath) {
    if (auto host = HostPath(dos, dosPath.empty() ? std::string(".") : dosPath)) places.push_back(*host);
  };
  add(proboDir);
  add(programDir);
  RecordFile table;
  if (!WithFailureExpected(dos, [&] { return OpenAreaTable(dos, proboDir, table); })) return places;
  for (std::int64_t area = 1; area <= AreaCount(table); ++area) {
    const AreaRecord record = ReadArea(table, area);
    const std::string listPath = PathValue(record.FileListPath());
    if (!PathValue(record.DownloadPath()).empty()) add(DirectoryValue(record.DownloadPath()));
    if (!listPath.empty()) add(listPath.substr(0, FindLast(listPath, "\\")));
  }
  return places;
}
