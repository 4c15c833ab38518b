// davazad check [--fix-case] [AREA...]: every area's file list against its
// download folder, one line per finding.
#include <unordered_map>

#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "batch/list_case_fix.h"
#include "platform/dos_fs.h"
#include "platform/dos_text.h"
#include "platform/failure.h"
#include "probo/area_paths.h"
#include "probo/area_table.h"
#include "probo/file_list.h"
#include "state/program_state.h"

namespace {

struct AreaCheck {
  int area = 0;
  std::string listPath;
  std::string folder;  // ends in "\"
  int findings = 0;
  std::vector<CaseFix> fixes;
};

void Finding(AreaCheck& check, const BatchOutput& out, const std::string& text) {
  ++check.findings;
  out.Finding("Area " + std::to_string(check.area) + ": " + text);
}

// Files the list need not name: dotfiles (the program's own files among them),
// the list itself and the editor's old work files.
bool NeedsNoListing(const FolderFile& file, const std::string& listName) {
  const std::string upper = UpperAscii(file.hostName);
  return file.hostName.empty() || file.hostName[0] == '.' || upper == listName || upper == "FILES.TMP" ||
         upper == "ZEPTMP.TMP";
}

// The list's file lines against the folder's files.
void CompareListAndFolder(AreaCheck& check, const std::vector<FolderFile>& files, const BatchOutput& out) {
  std::unordered_map<std::string, std::size_t> exact, folded, dosNames;
  for (std::size_t i = 0; i < files.size(); ++i) {
    exact.emplace(files[i].hostName, i);
    folded.emplace(UpperAscii(files[i].hostName), i);
    dosNames.emplace(files[i].dosName, i);
  }
  std::vector<bool> listed(files.size(), false);
  LineReader reader;
  if (!WithFailureExpected([&] { return reader.Open(check.listPath); })) {
    Finding(check, out, "Dateiliste " + Shown(check.listPath) + " kann nicht gelesen werden");
    return;
  }
  std::string line;
  for (int number = 1; reader.Next(line); ++number) {
    if (line.size() > kListLineWidth)
      Finding(check, out, "Zeile " + std::to_string(number) + " ist " + std::to_string(line.size()) +
                              " Zeichen lang (höchstens 160)");
    if (!IsFileLine(line)) continue;
    const std::string name = FileNameOf(line);
    std::unordered_map<std::string, std::size_t>::iterator hit;
    if ((hit = exact.find(name)) != exact.end()) {
      listed[hit->second] = true;
    } else if ((hit = folded.find(UpperAscii(name))) != folded.end()) {
      listed[hit->second] = true;
      Finding(check, out, Shown(name) + " heißt im Verzeichnis " + Shown(files[hit->second].hostName));
      check.fixes.push_back({number, name, files[hit->second].hostName});
    } else if (IsListFileName(name) && (hit = dosNames.find(UpperAscii(name))) != dosNames.end()) {
      listed[hit->second] = true;  // the short alias of a long name
    } else {
      Finding(check, out, Shown(name) + " steht in der Liste, fehlt aber im Verzeichnis");
    }
  }
  reader.Close();
  const std::string listName = UpperAscii(check.listPath.substr(FindLast(check.listPath, "\\")));
  const bool listInFolder = UpperAscii(AbsoluteDosPath(check.listPath)) ==
                            UpperAscii(AbsoluteDosPath(check.folder + check.listPath.substr(FindLast(check.listPath, "\\"))));
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!listed[i] && !NeedsNoListing(files[i], listInFolder ? listName : std::string()))
      Finding(check, out, Shown(files[i].hostName) + " liegt im Verzeichnis, steht aber nicht in der Liste");
}

void CheckArea(AreaCheck& check, const AreaRecord& record, bool fixCase, const BatchOutput& out) {
  check.listPath = PathValue(record.FileListPath());
  check.folder = DirectoryValue(record.DownloadPath());
  if (check.listPath.empty() || PathValue(record.DownloadPath()).empty()) {
    Finding(check, out, "Dateiliste oder Download-Verzeichnis ist nicht eingetragen");
    return;
  }
  for (const std::string& path : {check.listPath, check.folder})
    if (!HostPath(path)) {
      Finding(check, out, Shown(path) + " liegt auf keinem Laufwerk");
      return;
    }
  if (!UsableListPath(check.listPath) || !UsableDownloadPath(PathValue(record.DownloadPath()))) {
    Finding(check, out, "Pfade unbrauchbar: " + Shown(check.listPath) + ", " + Shown(check.folder));
    return;
  }
  const auto files = FilesInFolder(check.folder);
  const bool listThere = WithFailureExpected([&] { return FileExists(check.listPath); });
  if (!files) Finding(check, out, "Download-Verzeichnis " + Shown(check.folder) + " fehlt");
  if (!listThere) Finding(check, out, "Dateiliste " + Shown(check.listPath) + " fehlt");
  if (!files || !listThere) return;
  CompareListAndFolder(check, *files, out);
  if (!fixCase || check.fixes.empty()) return;
  if (!FixListCase(check.listPath, check.fixes)) {
    out.Error("check", "Area " + std::to_string(check.area) + ": " + Shown(check.listPath) +
                           " kann nicht neu geschrieben werden");
    return;
  }
  check.findings -= static_cast<int>(check.fixes.size());
  for (const CaseFix& fix : check.fixes)
    out.Report("Area " + std::to_string(check.area) + ": " + Shown(fix.listed) + " in " + Shown(fix.onDisk) +
               " umbenannt");
}

}  // namespace

int RunCheck(const BatchArguments& arguments, const BatchOutput& out) {
  auto count = BatchAreaCount(arguments, out);
  if (!count) return kBatchFindings;
  std::vector<int> areas;
  if (auto problem = ParseAreaNumbers(arguments.words, *count, areas)) {
    out.Error(arguments.command, *problem);
    return kBatchUsage;
  }
  const bool named = !areas.empty();
  if (!named)
    for (int a = 1; a <= *count; ++a) areas.push_back(a);
  RecordFile table;
  OpenAreaTable(State.ProboDir, table);
  int findings = 0;
  for (int area : areas) {
    const AreaRecord record = ReadArea(table, area);
    // An empty slot is no area, unless it was asked for by number.
    if (!named && CleanText(record.AreaName()).empty() && PathValue(record.FileListPath()).empty()) continue;
    AreaCheck check;
    check.area = area;
    CheckArea(check, record, arguments.Has("--fix-case"), out);
    findings += check.findings;
  }
  out.Report(std::to_string(areas.size()) + " Areas geprüft, " + std::to_string(findings) + " Befunde");
  return findings ? kBatchFindings : kBatchDone;
}
