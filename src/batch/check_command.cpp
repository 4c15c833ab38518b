// davazad check [--fix-case] [--fix-line-ends] [AREA...]: every area's file list
// against its download folder, one line per finding.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "batch/list_fixes.h"
#include "dos/dos_folder_files.h"
#include "dos/dos_identity.h"
#include "dos/dos_lines.h"
#include "dos/dos_paths.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "dos/own_files.h"
#include "dos/run_journal.h"
#include "probo/area_files.h"
#include "probo/area_paths.h"
#include "probo/area_table.h"
#include "probo/file_list.h"
#include "probo/operation_journal.h"

namespace {

struct AreaCheck {
  int area = 0;
  std::string listPath;
  std::string folder;  // ends in "\"
  int findings = 0;
  bool failed = false;  // a list could not be read or rewritten
  std::vector<CaseFix> fixes;
  int lineEndFindings = 0;  // 1 when the list has Linux line ends
};

struct CheckOptions {
  bool fixCase = false;
  bool fixLineEnds = false;
};

// The host names of a folder's files that some area's list names.
using ListedNames = std::unordered_set<std::string>;

struct AreaPaths {
  std::string listPath;
  std::string folder;  // ends in "\"
};

// The areas of the board by the folder they use, and what the lists of a folder
// that several of them use name, found when first needed. A folder is known by its
// device and inode, so that paths to it through links or other mounts meet; each
// area's key is found once.
using FolderKey = std::pair<std::uint64_t, std::uint64_t>;
struct SharedFolders {
  std::map<FolderKey, std::vector<AreaPaths>> areas;
  std::map<FolderKey, ListedNames> listed;
  std::map<int, FolderKey> keyOfArea;  // the areas whose folder is there
};

std::optional<FolderKey> KeyOfFolder(DosWorld& dos, const std::string& dosFolder) {
  const FileIdentity identity = IdentityOf(dos, dosFolder);
  if (!identity.exists) return std::nullopt;
  return FolderKey{identity.device, identity.inode};
}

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

// Where lines of a list end with a LF alone, as a Linux editor leaves them: the
// board reads such a list as fewer, longer lines. The check takes its lines as
// the editor shows them, so that what it says about names still holds.
struct LoneLineFeeds {
  int count = 0;
  int firstLine = 0;
  bool everyLine = true;  // no line ends with CR LF
};

std::string LineEndFinding(const std::string& listPath, const LoneLineFeeds& feeds) {
  const std::string fix = " (--fix-line-ends schreibt CR LF)";
  if (feeds.everyLine)
    return "Dateiliste " + Shown(listPath) + " hat Linux-Zeilenenden (LF ohne CR): das Board liest sie als eine Zeile" +
           fix;
  return "Dateiliste " + Shown(listPath) + ": " +
         Counted(static_cast<std::size_t>(feeds.count), "Zeile endet", "Zeilen enden") +
         " mit LF ohne CR (Linux-Zeilenende), zuerst Zeile " + std::to_string(feeds.firstLine) + fix;
}

// The list's file lines against the folder's files. Files that another area of the
// same folder lists (shared) count as listed.
void CompareListAndFolder(DosWorld& dos, AreaCheck& check, const FolderIndex& index, const ListedNames& shared,
                          const BatchOutput& out) {
  const std::vector<FolderFile>& files = index.files;
  std::vector<bool> listed(files.size(), false);
  LineReader reader;
  if (!WithFailureExpected(
          dos, [&] { return reader.Open(dos, check.listPath, LineReader::LineEnds::kCarriageReturnOrLineFeed); })) {
    out.Error("check", "Area " + std::to_string(check.area) +
                           ": Dateiliste kann nicht gelesen werden: " + ExpectedFailureText(dos));
    check.failed = true;
    return;
  }
  LoneLineFeeds feeds;
  std::string line, raw;
  int number = 1;
  for (; reader.Next(line, raw); ++number) {
    if (raw.ends_with('\n') && !raw.ends_with("\r\n")) {
      if (feeds.count++ == 0) feeds.firstLine = number;
    } else if (raw.ends_with('\r') || raw.ends_with("\r\n")) {
      feeds.everyLine = false;
    }
    if (line.size() > kListLineWidth)
      Finding(
          check, out,
          "Zeile " + std::to_string(number) + " ist " + std::to_string(line.size()) + " Zeichen lang (höchstens 160)");
    if (!IsFileLine(line)) continue;
    // The name is looked at where it lies in the line; it is copied only for a finding.
    const std::string_view name = std::string_view(line).substr(0, line.find(' '));
    std::size_t at = 0;
    const ListedMatch match = FindListed(index, name, at);
    if (match == ListedMatch::kNone) {
      Finding(check, out, Shown(std::string(name)) + " steht in der Liste, fehlt aber im Verzeichnis");
      continue;
    }
    listed[at] = true;
    if (match == ListedMatch::kOtherCase) {
      Finding(check, out, Shown(std::string(name)) + " heißt im Verzeichnis " + HostSpelling(files[at]));
      // A list can take only a name that CP437 spells; another is found by its alias.
      if (files[at].spelled) check.fixes.push_back({number, std::string(name), files[at].hostName});
    }
  }
  reader.Close();
  if (feeds.count > 0) {
    Finding(check, out, LineEndFinding(check.listPath, feeds));
    check.lineEndFindings = 1;
  }
  const std::string listName = ListInFolder(dos, check.listPath, check.folder) ? ListName(check.listPath) : "";
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!listed[i] && !shared.count(files[i].hostName) && !NeedsNoListing(files[i], listName))
      Finding(check, out, HostSpelling(files[i]) + " liegt im Verzeichnis, steht aber nicht in der Liste");
}

// What the other lists of a folder that several areas use name, read quietly; a
// list of theirs that lies in the folder needs no line either.
ListedNames ListedByAreas(DosWorld& dos, const std::vector<AreaPaths>& areas, const FolderIndex& index) {
  ListedNames names;
  for (const AreaPaths& area : areas) {
    LineReader reader;
    if (!WithFailureExpected(dos, [&] {
          return FileExists(dos, area.listPath) &&
                 reader.Open(dos, area.listPath, LineReader::LineEnds::kCarriageReturnOrLineFeed);
        }))
      continue;
    std::string line;
    std::size_t at = 0;
    while (reader.Next(line))
      if (IsFileLine(line) && FindListed(index, FileNameOf(line), at) != ListedMatch::kNone)
        names.insert(index.files[at].hostName);
    reader.Close();
    if (ListInFolder(dos, area.listPath, area.folder) &&
        FindListed(index, ListName(area.listPath), at) != ListedMatch::kNone)
      names.insert(index.files[at].hostName);
  }
  return names;
}

// --fix-case and --fix-line-ends: the list takes the spelling on disk and CR LF.
void FixListOf(DosWorld& dos, AreaCheck& check, const CheckOptions& options, const BatchOutput& out) {
  ListFixes fixes;
  fixes.lineEnds = options.fixLineEnds && check.lineEndFindings > 0;
  if (options.fixCase) fixes.cases = check.fixes;
  if (!fixes.lineEnds && fixes.cases.empty()) return;
  const std::string area = "Area " + std::to_string(check.area) + ": ";
  switch (FixList(dos, check.listPath, fixes)) {
    case ListFixResult::kFixed: break;
    case ListFixResult::kChanged:
      out.Error("check", area + "Dateiliste " + PathText(dos, check.listPath) +
                             " wurde seit der Prüfung geändert und bleibt, wie sie ist");
      check.failed = true;
      return;
    case ListFixResult::kFailed:
      out.Error("check", area + "Dateiliste kann nicht neu geschrieben werden: " + ExpectedFailureText(dos));
      check.failed = true;
      return;
  }
  check.findings -= static_cast<int>(fixes.cases.size());
  for (const CaseFix& fix : fixes.cases)
    out.Report(area + Shown(fix.listed) + " in " + Shown(fix.onDisk) + " umbenannt");
  if (fixes.lineEnds) {
    check.findings -= check.lineEndFindings;
    out.Report(area + "Dateiliste " + Shown(check.listPath) + " mit CR LF neu geschrieben");
  }
}

// Own files of runs that are gone (also ones planted under such names) go from
// every place the program could have put them: from each download folder as the
// comparison reads it, and from the other places (the Probo and the program
// directory, the folders of the lists, the folders of areas not compared) at the
// end. Those that cannot go are findings.
struct OwnFileClearing {
  std::vector<std::string> keep;  // held files that the journal's left records still need
  std::set<std::string> read;     // host folders cleared as they were read, without a last "/"
  int findings = 0;
};

std::string WithoutLastSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void NameNotRemoved(const LeftoversRemoved& removed, OwnFileClearing& clearing, const BatchOutput& out) {
  for (const std::string& left : removed.notRemoved) {
    out.Finding("eigene Datei eines beendeten Laufs kann nicht entfernt werden: " + left);
    ++clearing.findings;
  }
}

// The folder is compared as it is once they are gone.
void ClearReadFolder(FolderReading& contents, OwnFileClearing& clearing, const BatchOutput& out) {
  clearing.read.insert(WithoutLastSlash(contents.hostFolder));
  if (contents.ownFiles.empty()) return;
  LeftoversRemoved removed;
  ForgetEntries(contents, RemoveDeadOwnFilesNamed(contents.hostFolder, contents.ownFiles, clearing.keep, removed));
  NameNotRemoved(removed, clearing, out);
}

void ClearOtherPlaces(DosWorld& dos, const Settings& settings, OwnFileClearing& clearing, const BatchOutput& out) {
  std::vector<std::string> places;
  for (std::string& place : OwnFilePlaces(dos, settings.proboDir, settings.programDir))
    if (!clearing.read.contains(WithoutLastSlash(place))) places.push_back(std::move(place));
  NameNotRemoved(RemoveLeftovers(places, clearing.keep), clearing, out);
}

void CheckArea(DosWorld& dos, AreaCheck& check, const AreaRecord& record, const CheckOptions& options,
               SharedFolders& shared, OwnFileClearing& clearing, const BatchOutput& out) {
  check.listPath = PathValue(record.FileListPath());
  check.folder = DirectoryValue(record.DownloadPath());
  const std::vector<std::string> problems = AreaPathProblems(dos, record);
  for (const std::string& problem : problems) Finding(check, out, problem);
  if (!problems.empty()) return;
  auto contents = ReadFolder(dos, check.folder);
  if (contents) ClearReadFolder(*contents, clearing, out);
  const std::uint64_t links = LinksOfOrdinaryFile(dos, check.listPath);
  if (!contents) Finding(check, out, "Download-Verzeichnis " + PathText(dos, check.folder) + " fehlt");
  if (links == 0) Finding(check, out, "Dateiliste " + PathText(dos, check.listPath) + " fehlt");
  if (!contents || links == 0) return;
  // A new version would leave the other name with the old one: the passes and
  // the imports leave such a list alone.
  if (links > 1)
    Finding(check, out,
            "Dateiliste " + PathText(dos, check.listPath) +
                " hat einen zweiten Namen (harter Link) und wird nicht umgeschrieben");
  const FolderIndex index = IndexFolder(*contents);
  static const ListedNames kNone;
  const ListedNames* others = &kNone;
  const auto key = shared.keyOfArea.find(check.area);
  if (auto group = key == shared.keyOfArea.end() ? shared.areas.end() : shared.areas.find(key->second);
      group != shared.areas.end() && group->second.size() > 1) {
    auto known = shared.listed.find(key->second);
    if (known == shared.listed.end())
      known = shared.listed.emplace(key->second, ListedByAreas(dos, group->second, index)).first;
    others = &known->second;
  }
  CompareListAndFolder(dos, check, index, *others, out);
  if (!check.failed) FixListOf(dos, check, options, out);
}

// Every area of the table that names a list and a folder, by its folder.
SharedFolders AreasByFolder(DosWorld& dos, RecordFile& table, int count) {
  SharedFolders shared;
  for (int area = 1; area <= count; ++area) {
    const AreaRecord record = ReadArea(table, area);
    AreaPaths paths{PathValue(record.FileListPath()), DirectoryValue(record.DownloadPath())};
    if (paths.listPath.empty() || PathValue(record.DownloadPath()).empty()) continue;
    if (const auto key = KeyOfFolder(dos, paths.folder)) {
      shared.keyOfArea.emplace(area, *key);
      shared.areas[*key].push_back(std::move(paths));
    }
  }
  return shared;
}

// An operation that a start could not finish is a finding.
int UnfinishedOperations(DosWorld& dos, const BatchOutput& out) {
  int findings = 0;
  for (const JournalRecord& record : LeftRecords(dos))
    if (record.kind == "begin") {
      out.Finding("im Journal " + JournalPath(dos) +
                  " steht ein abgebrochener Vorgang, der nicht abgeschlossen werden konnte");
      ++findings;
    }
  return findings;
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
  OpenAreaTable(dos, arguments.settings.proboDir, table);
  SharedFolders shared = AreasByFolder(dos, table, *count);
  int findings = UnfinishedOperations(dos, out);
  OwnFileClearing clearing{HeldForLeftRecords(dos), {}, 0};
  bool failed = false;
  const CheckOptions options{arguments.Has("--fix-case"), arguments.Has("--fix-line-ends")};
  std::size_t done = 0;
  for (int area : areas) {
    out.Progress([&] {
      return "davazad check: " + std::to_string(done) + " von " + Counted(areas.size(), "Area", "Areas") +
             " geprüft, " +
             Counted(static_cast<std::size_t>(findings) + static_cast<std::size_t>(clearing.findings), "Befund",
                     "Befunde");
    });
    ++done;
    const AreaRecord record = ReadArea(table, area);
    // An empty slot is no area, unless it was asked for by number.
    if (!named && CleanText(record.AreaName()).empty() && PathValue(record.FileListPath()).empty()) continue;
    AreaCheck check;
    check.area = area;
    CheckArea(dos, check, record, options, shared, clearing, out);
    findings += check.findings;
    failed = failed || check.failed;
  }
  ClearOtherPlaces(dos, arguments.settings, clearing, out);
  findings += clearing.findings;
  out.Report(Counted(areas.size(), "Area", "Areas") + " geprüft, " +
             Counted(static_cast<std::size_t>(findings), "Befund", "Befunde"));
  return exit_status::Worse(findings ? exit_status::kFindings : exit_status::kDone,
                            failed ? exit_status::kFailure : exit_status::kDone);
}
