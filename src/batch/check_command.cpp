// davazad check [--fix-case] [AREA...]: every area's file list against its
// download folder, one line per finding.
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "batch/list_case_fix.h"
#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_folder_files.h"
#include "dos/dos_records.h"
#include "dos/dos_lines.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "probo/area_files.h"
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
  bool failed = false;  // a list could not be rewritten
  std::vector<CaseFix> fixes;
};

// The host names of a folder's files that some area's list names.
using ListedNames = std::unordered_set<std::string>;

struct AreaPaths {
  std::string listPath;
  std::string folder;  // ends in "\"
};

// The areas of the board by the folder they use (its resolved host path), and what
// the lists of a folder that several of them use name, found when first needed.
struct SharedFolders {
  std::map<std::string, std::vector<AreaPaths>> areas;
  std::map<std::string, ListedNames> listed;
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

std::string ListName(const std::string& listPath) { return UpperAscii(listPath.substr(FindLast(listPath, "\\"))); }

bool ListInFolder(DosWorld& dos, const std::string& listPath, const std::string& folder) {
  return UpperAscii(AbsoluteDosPath(dos, listPath)) ==
         UpperAscii(AbsoluteDosPath(dos, folder + listPath.substr(FindLast(listPath, "\\"))));
}

// The list's file lines against the folder's files. Files that another area of the
// same folder lists (shared) count as listed.
void CompareListAndFolder(DosWorld& dos, AreaCheck& check, const FolderIndex& index, const ListedNames& shared,
                          const BatchOutput& out) {
  const std::vector<FolderFile>& files = index.files;
  std::vector<bool> listed(files.size(), false);
  LineReader reader;
  if (!WithFailureExpected(dos, [&] { return reader.Open(dos, check.listPath); })) {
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
    std::size_t at = 0;
    const ListedMatch match = FindListed(index, name, at);
    if (match == ListedMatch::kNone) {
      Finding(check, out, Shown(name) + " steht in der Liste, fehlt aber im Verzeichnis");
      continue;
    }
    listed[at] = true;
    if (match == ListedMatch::kOtherCase) {
      Finding(check, out, Shown(name) + " heißt im Verzeichnis " + Shown(files[at].hostName));
      check.fixes.push_back({number, name, files[at].hostName});
    }
  }
  reader.Close();
  const std::string listName = ListInFolder(dos, check.listPath, check.folder) ? ListName(check.listPath) : "";
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!listed[i] && !shared.count(files[i].hostName) && !NeedsNoListing(files[i], listName))
      Finding(check, out, Shown(files[i].hostName) + " liegt im Verzeichnis, steht aber nicht in der Liste");
}

// What the other lists of a folder that several areas use name, read quietly; a
// list of theirs that lies in the folder needs no line either.
ListedNames ListedByAreas(DosWorld& dos, const std::vector<AreaPaths>& areas, const FolderIndex& index) {
  ListedNames names;
  for (const AreaPaths& area : areas) {
    LineReader reader;
    if (!WithFailureExpected(dos, [&] { return FileExists(dos, area.listPath) && reader.Open(dos, area.listPath); })) continue;
    std::string line;
    std::size_t at = 0;
    while (reader.Next(line))
      if (IsFileLine(line) && FindListed(index, FileNameOf(line), at) != ListedMatch::kNone)
        names.insert(index.files[at].hostName);
    reader.Close();
    if (ListInFolder(dos, area.listPath, area.folder) && FindListed(index, ListName(area.listPath), at) != ListedMatch::kNone)
      names.insert(index.files[at].hostName);
  }
  return names;
}

// --fix-case: the list takes the spelling on disk.
void FixCase(DosWorld& dos, AreaCheck& check, const BatchOutput& out) {
  if (!FixListCase(dos, check.listPath, check.fixes)) {
    out.Error("check", "Area " + std::to_string(check.area) + ": " + Shown(check.listPath) +
                           " kann nicht neu geschrieben werden");
    check.failed = true;
    return;
  }
  check.findings -= static_cast<int>(check.fixes.size());
  for (const CaseFix& fix : check.fixes)
    out.Report("Area " + std::to_string(check.area) + ": " + Shown(fix.listed) + " in " + Shown(fix.onDisk) +
               " umbenannt");
}

void CheckArea(DosWorld& dos, AreaCheck& check, const AreaRecord& record, bool fixCase, SharedFolders& shared,
               const BatchOutput& out) {
  check.listPath = PathValue(record.FileListPath());
  check.folder = DirectoryValue(record.DownloadPath());
  if (check.listPath.empty() || PathValue(record.DownloadPath()).empty()) {
    Finding(check, out, "Dateiliste oder Download-Verzeichnis ist nicht eingetragen");
    return;
  }
  for (const std::string& path : {check.listPath, check.folder})
    if (!HostPath(dos, path)) {
      Finding(check, out, Shown(path) + " liegt auf keinem Laufwerk");
      return;
    }
  if (!UsableListPath(dos, check.listPath) || !UsableDownloadPath(dos, PathValue(record.DownloadPath()))) {
    Finding(check, out, "Pfade unbrauchbar: " + Shown(check.listPath) + ", " + Shown(check.folder));
    return;
  }
  const auto files = FilesInFolder(dos, check.folder);
  const bool listThere = WithFailureExpected(dos, [&] { return FileExists(dos, check.listPath); });
  if (!files) Finding(check, out, "Download-Verzeichnis " + Shown(check.folder) + " fehlt");
  if (!listThere) Finding(check, out, "Dateiliste " + Shown(check.listPath) + " fehlt");
  if (!files || !listThere) return;
  const FolderIndex index = IndexFolder(*files);
  static const ListedNames kNone;
  const ListedNames* others = &kNone;
  const std::string key = ResolvedHostFolder(dos, check.folder);
  if (auto group = shared.areas.find(key); group != shared.areas.end() && group->second.size() > 1) {
    auto known = shared.listed.find(key);
    if (known == shared.listed.end())
      known = shared.listed.emplace(key, ListedByAreas(dos, group->second, index)).first;
    others = &known->second;
  }
  CompareListAndFolder(dos, check, index, *others, out);
  if (fixCase && !check.fixes.empty()) FixCase(dos, check, out);
}

// Every area of the table that names a list and a folder, by its folder.
SharedFolders AreasByFolder(DosWorld& dos, RecordFile& table, int count) {
  SharedFolders shared;
  for (int area = 1; area <= count; ++area) {
    const AreaRecord record = ReadArea(table, area);
    AreaPaths paths{PathValue(record.FileListPath()), DirectoryValue(record.DownloadPath())};
    if (paths.listPath.empty() || PathValue(record.DownloadPath()).empty()) continue;
    std::string key = ResolvedHostFolder(dos, paths.folder);
    if (!key.empty()) shared.areas[key].push_back(std::move(paths));
  }
  return shared;
}

}  // namespace

int RunCheck(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  auto count = BatchAreaCount(dos, arguments, out);
  if (!count) return exit_status::kFailure;
  std::vector<int> areas;
  if (auto problem = ParseAreaNumbers(arguments.words, *count, areas)) {
    out.Error(arguments.command, *problem);
    return exit_status::kUsage;
  }
  const bool named = !areas.empty();
  if (!named)
    for (int a = 1; a <= *count; ++a) areas.push_back(a);
  RecordFile table;
  OpenAreaTable(dos, State.ProboDir, table);
  SharedFolders shared = AreasByFolder(dos, table, *count);
  int findings = 0;
  bool failed = false;
  for (int area : areas) {
    const AreaRecord record = ReadArea(table, area);
    // An empty slot is no area, unless it was asked for by number.
    if (!named && CleanText(record.AreaName()).empty() && PathValue(record.FileListPath()).empty()) continue;
    AreaCheck check;
    check.area = area;
    CheckArea(dos, check, record, arguments.Has("--fix-case"), shared, out);
    findings += check.findings;
    failed = failed || check.failed;
  }
  out.Report(std::to_string(areas.size()) + " Areas geprüft, " + std::to_string(findings) + " Befunde");
  return exit_status::Worse(findings ? exit_status::kFindings : exit_status::kDone,
                            failed ? exit_status::kFailure : exit_status::kDone);
}
