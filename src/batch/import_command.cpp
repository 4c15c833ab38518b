// davazad import [--move] [--description TEXT] AREA FILE...: the import of the
// menu without its questions: copy with the file's date, the list entry with the
// archive's description, the box-info packing when it is set.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "features/import/archive_descriptions.h"
#include "features/import/box_info.h"
#include "features/import/description.h"
#include "features/import/import_save.h"
#include "features/areas/copy_file.h"
#include "command/command.h"
#include "dos/cp437.h"
#include "dos/dos_paths.h"
#include "dos/dos_file.h"
#include "dos/dos_folders.h"
#include "dos/dos_copy.h"
#include "dos/dos_records.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "probo/area_paths.h"
#include "probo/area_table.h"
#include "probo/file_list.h"
#include "state/program_state.h"
#include "dos/dos_search.h"

namespace {

struct ImportTarget {
  std::string fileListPath;
  std::string downloadDirectory;
};

// The DOS path of a file as the drive browser gives it: its folders as they
// lie on the drive (a folder with a blank under its alias, so that no command
// line splits the path) and its name as a directory search lists it (8.3 in
// capitals, or the short alias of a long name): the name the copy and its list
// line get, which every reader of the list can take back. A path that finds no
// file stays as it is.
std::string AsTheBrowserShowsIt(DosWorld& dos, const std::string& dosPath) {
  DirectorySearch search;
  constexpr int kFiles = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive;
  if (!WithFailureExpected(dos, [&] { return search.First(dos, dosPath, kFiles); })) return dosPath;
  const std::string absolute = AbsoluteDosPath(dos, dosPath);
  const std::string folder = absolute.substr(0, FindLast(absolute, "\\"));
  const auto host = HostPath(dos, folder);
  const auto shown = host ? DosPathOfHostPath(dos, *host) : std::nullopt;
  std::string path = shown.value_or(folder);
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + search.Entry().name;
}

// FILE as a DOS path: a host path (absolute or from the working directory) on a
// mapped drive, or a DOS path with its drive letter.
std::optional<std::string> DosPathOfFile(DosWorld& dos, const std::string& file) {
  std::optional<std::string> dosPath;
  if (file.size() >= 2 && file[1] == ':') {
    dosPath = cp437::FromUtf8(file);
  } else {
    std::error_code ec;
    const std::string host = std::filesystem::absolute(file, ec).lexically_normal().string();
    if (ec) return std::nullopt;
    dosPath = DosPathOfHostPath(dos, host);
  }
  if (!dosPath) return std::nullopt;
  return AsTheBrowserShowsIt(dos, *dosPath);
}

// The files go in rounds: the descriptions of a round are extracted in one run
// of the archiver, its copies are placed one by one, and then their folder is
// flushed once and their entries are added with one rewrite of the list. A copy
// is whole and on disk before its name is; no entry is written before its
// copy's name is on disk, and no source is deleted before its entry is.
constexpr std::size_t kRoundFiles = 128;

// One file of a round: its output lines in order (true: a finding) and where it got to.
struct FileOutcome {
  std::string word;
  std::vector<std::pair<bool, std::string>> lines;
  int status = exit_status::kDone;  // kFindings when skipped, kFailure when the work failed
  bool pending = false;  // copied, entry not yet written
  std::string source;
  std::string copy;
  std::vector<std::string> entry;
};

// A file left out: the operator's to look at (findings).
void Refuse(FileOutcome& outcome, const std::string& line) {
  outcome.lines.emplace_back(true, outcome.word + line);
  outcome.status = exit_status::Worse(outcome.status, exit_status::kFindings);
}

// Work that could not be done: a copy or a deletion that failed.
void Fail(FileOutcome& outcome, const std::string& line) {
  outcome.lines.emplace_back(true, outcome.word + line);
  outcome.status = exit_status::kFailure;
}

// The description lines of the round's file index, else the one from
// --description; n = 0 when there is none.
int Describe(DosWorld& dos, std::size_t index, const BatchArguments& arguments, std::vector<std::string>& lines) {
  int n = TakeDescriptionOf(dos, index, lines);
  if (n < 0 && arguments.Has("--description")) {
    lines.assign(2, std::string());
    lines[1] = cp437::FromUtf8(arguments.Value("--description")).value_or(arguments.Value("--description"));
    n = 1;
  }
  return n < 0 ? 0 : n;
}

// Copies one file into the area (its entry pending) and packs the box info in.
void CopyOne(DosWorld& dos, const std::optional<std::string>& file, std::size_t index, const ImportTarget& target,
             const BatchArguments& arguments, FileOutcome& outcome) {
  if (!file) return Refuse(outcome, ": liegt auf keinem Laufwerk von DAVAZAD_DRIVES");
  std::vector<std::string> lines;
  const int n = Describe(dos, index, arguments, lines);
  if (n == 0) return Refuse(outcome, ": keine Beschreibung im Archiv (--description TEXT gibt eine); nicht importiert");
  switch (CopyImportedFile(dos, *file, target.downloadDirectory, false, outcome.copy, WholeFileCopy::FolderFlush::kLater)) {
    case copy_result::kCopied: break;
    case copy_result::kTargetExists:
      return Refuse(outcome, ": befindet sich bereits in " + Shown(target.downloadDirectory) + "; übersprungen");
    case copy_result::kDateFailed:
      return Fail(outcome, ": Abbruch, Fehler im File-Datums-Bereich (schreibgeschützt?)");
    default: return Refuse(outcome, ": nicht gefunden");
  }
  outcome.source = *file;
  outcome.entry = ImportListEntry(*file, lines, n);
  outcome.pending = true;
  const std::string command = BoxInfoCommand(dos, outcome.copy, State.BoxInfoFileName);
  if (!command.empty()) RunCommandLine(dos, command);
}

// Writes the pending entries of the round: the copies' folder flushed, then one
// rewrite of the list; then, with --move, the sources of the listed files go.
void ListRound(DosWorld& dos, std::vector<FileOutcome>& outcomes, const ImportTarget& target, const BatchArguments& arguments) {
  std::vector<FileOutcome*> pending;
  std::vector<std::string> lines;
  for (FileOutcome& outcome : outcomes) {
    if (!outcome.pending) continue;
    // Never written twice, also when the writing fails halfway.
    outcome.pending = false;
    pending.push_back(&outcome);
    lines.insert(lines.end(), outcome.entry.begin(), outcome.entry.end());
  }
  if (pending.empty()) return;
  // Every copy lies in the area's one folder.
  if (!FlushFolderOf(dos, pending.front()->copy) || !AppendListText(dos, target.fileListPath, lines)) return;
  for (FileOutcome* outcome : pending) {
    outcome->lines.emplace_back(false, outcome->word + ": importiert als " + Shown(outcome->copy));
    if (arguments.Has("--move") && !WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, outcome->source); }))
      Fail(*outcome, ": Ursprungs-File kann nicht gelöscht werden (CD-Laufwerk?)");
  }
}

void Print(const std::vector<FileOutcome>& outcomes, const BatchOutput& out) {
  for (const FileOutcome& outcome : outcomes)
    for (const auto& [finding, line] : outcome.lines) finding ? out.Finding(line) : out.Report(line);
}

// One round of files; its exit status. A failure that ends the run still
// lists what was copied before it (when it can) and says what was done.
int ImportRound(DosWorld& dos, const std::vector<std::string>& words, const ImportTarget& target, const BatchArguments& arguments,
                const BatchOutput& out) {
  std::vector<std::optional<std::string>> files;
  std::vector<std::string> extracted;
  std::vector<FileOutcome> outcomes(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    outcomes[i].word = words[i];
    files.push_back(DosPathOfFile(dos, words[i]));
    extracted.push_back(files.back().value_or(""));
  }
  ExtractDescriptionsOf(dos, extracted);
  try {
    for (std::size_t i = 0; i < words.size(); ++i) CopyOne(dos, files[i], i, target, arguments, outcomes[i]);
  } catch (...) {
    WithFailureExpected(dos, [&] { ListRound(dos, outcomes, target, arguments); });
    Print(outcomes, out);
    throw;
  }
  ListRound(dos, outcomes, target, arguments);
  Print(outcomes, out);
  int status = exit_status::kDone;
  for (const FileOutcome& outcome : outcomes) status = exit_status::Worse(status, outcome.status);
  return status;
}

}  // namespace

int RunImport(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  if (arguments.words.size() < 2) {
    out.Error(arguments.command, "Area und Dateien? Hilfe: davazad import --help");
    return exit_status::kUsage;
  }
  int status = exit_status::kDone;
  const auto areas = BatchAreas(dos, arguments, out, {arguments.words[0]}, status);
  if (!areas) return status;
  RecordFile table;
  OpenAreaTable(dos, State.ProboDir, table);
  const AreaRecord record = ReadArea(table, (*areas)[0]);
  table.Close();
  const ImportTarget target{PathValue(record.FileListPath()), DirectoryValue(record.DownloadPath())};
  if (!UsableListPath(dos, target.fileListPath) || !UsableDownloadPath(dos, PathValue(record.DownloadPath()))) {
    out.Error(arguments.command, "Area " + arguments.words[0] + ": Laufwerk/Pfad der file.bbs oder der Files stimmt nicht");
    return exit_status::kFailure;
  }
  if (!WithFailureExpected(dos, [&] { return ProbeWritable(dos, target.downloadDirectory); })) {
    out.Error(arguments.command, Shown(target.downloadDirectory) + " scheint wohl ein CD-Laufwerk zu sein");
    return exit_status::kFailure;
  }
  const auto& words = arguments.words;
  for (std::size_t first = 1; first < words.size(); first += kRoundFiles) {
    const std::size_t last = std::min(words.size(), first + kRoundFiles);
    status = exit_status::Worse(
        status, ImportRound(dos, {words.begin() + first, words.begin() + last}, target, arguments, out));
  }
  return status;
}
