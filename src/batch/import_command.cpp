// davazad import [--move] [--description TEXT] AREA FILE...: the import of the
// menu without its questions: copy with the file's date, the list entry with the
// archive's description, the box-info packing when it is set.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "dos/cp437.h"
#include "dos/dos_copy.h"
#include "dos/dos_file.h"
#include "dos/dos_folders.h"
#include "dos/dos_paths.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "dos/folder_names.h"
#include "dos/own_files.h"
#include "dos/run_journal.h"
#include "features/areas/copy_file.h"
#include "features/import/archive_descriptions.h"
#include "features/import/box_info.h"
#include "features/import/description.h"
#include "features/import/import_save.h"
#include "probo/area_paths.h"
#include "probo/area_table.h"
#include "probo/file_list.h"
#include "probo/operation_journal.h"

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
  bool pending = false;             // copied, entry not yet written
  std::string source;
  std::string copy;
  std::vector<std::string> entry;
  // Made under its private name, to be placed with the others of the round.
  std::unique_ptr<WholeFileCopy> made;
  bool listed = false;  // its entry is in the list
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
// --description; n, or -1 when there is none. An archive's description that is
// empty is one, as in the menu: the file is listed with its name alone. An
// archive whose description could not be told takes none from --description:
// failure says why.
int Describe(DosWorld& dos, ExtractedDescriptions& extracted, std::size_t index, const BatchArguments& arguments,
             std::vector<std::string>& lines, std::string& failure) {
  int n = TakeDescriptionOf(dos, extracted, index, lines, failure);
  if (n < 0 && failure.empty() && arguments.Has("--description")) {
    lines.assign(2, std::string());
    lines[1] = cp437::FromUtf8(arguments.Value("--description")).value_or(arguments.Value("--description"));
    n = 1;
  }
  return n;
}

// What a round knows of its work: the descriptions extracted and the names the
// download folder holds (read once; none when it could not be read), and the
// operation of the journal it is (begun with its first copy).
struct RoundKnowledge {
  ExtractedDescriptions extracted;
  FolderNames folder;
  bool folderRead = false;
  JournalOperation operation;
  bool begun = false;
};

// Notes the copies in the journal before they take their names (the round begun
// with the first, in the same write, with the folder of the list, which gets
// its new version later): 0 or the errno.
int NoteCopies(DosWorld& dos, RoundKnowledge& round, const std::vector<ImportStep>& steps) {
  if (!round.begun) {
    BeginOperationWithTheFirstStep(dos, "import", round.operation);
    round.begun = true;
  }
  if (!steps.empty()) NoteOwnPlaceBesideWithNext(dos, steps.front().targetList);
  return NoteImports(dos, round.operation, steps);
}

// The line of a file whose copy the journal could not take.
void NotJournaled(DosWorld& dos, FileOutcome& outcome, int error) {
  WithFailureExpected(dos, [&] { return FailedToNote(dos, error); });
  Fail(outcome, ": das Journal " + JournalPath(dos) + " läßt sich nicht schreiben (" + LastFailureDetail(dos).reason +
                    "); nicht importiert");
}

// Where a copy got to: refused or failed with its line, or copied (true).
bool Copied(DosWorld& dos, std::int16_t result, const ImportTarget& target, FileOutcome& outcome) {
  switch (result) {
    case copy_result::kCopied: return true;
    case copy_result::kTargetExists:
      Refuse(outcome, ": befindet sich bereits in " + Shown(target.downloadDirectory) + "; übersprungen");
      return false;
    case copy_result::kDateFailed:
      Fail(outcome, ": Abbruch, Fehler im File-Datums-Bereich (schreibgeschützt?)");
      return false;
    default: Refuse(outcome, ": nicht gefunden: " + PathText(dos, outcome.source)); return false;
  }
}

// A placed copy: its entry pending.
void Placed(FileOutcome& outcome) { outcome.pending = true; }

// The box info packed into the listed copies, each a new version of its own:
// after the round's entries, so that the journal's copies are the ones listed.
void PackRound(DosWorld& dos, std::vector<FileOutcome>& outcomes, const std::string& boxInfoFileName) {
  for (FileOutcome& outcome : outcomes) {
    if (!outcome.listed || BoxInfoCommand(dos, outcome.copy, boxInfoFileName).empty()) continue;
    const PackOutcome packing = PackBoxInfoChecked(dos, outcome.copy, boxInfoFileName);
    if (!packing.packed)
      Refuse(outcome, ": Box-Info nicht dazugepackt (" + Shown(packing.cause) + "); das Archiv bleibt, wie es war");
  }
}

// Why the file cannot be imported before anything is done with it: not there, a
// folder, already in the area (asked of the folder's names when the round has
// them). "" when it can.
std::string SourceProblem(DosWorld& dos, const std::string& file, const ImportTarget& target, RoundKnowledge& round) {
  bool there = false, folder = false;
  if (!WithFailureExpected(dos, [&] { there = FileExists(dos, file); }))
    return ": nicht gefunden: " + ExpectedFailureText(dos);
  if (!there) WithFailureExpected(dos, [&] { folder = DirectoryExists(dos, file); });
  if (folder) return ": ist ein Verzeichnis, keine Datei; nicht importiert";
  if (!there) return ": nicht gefunden: " + PathText(dos, file) + " gibt es nicht";
  const std::string copy = ImportedCopyPath(file, target.downloadDirectory);
  bool inArea = false;
  if (round.folderRead)
    inArea = round.folder.Holds(copy.substr(FindLast(copy, "\\")));
  else
    WithFailureExpected(dos, [&] { inArea = FileExists(dos, copy); });
  if (inArea) return ": befindet sich bereits in " + Shown(target.downloadDirectory) + "; übersprungen";
  return "";
}

// Copies one file into the area: with the folder's names at hand made under its
// private name and placed with the others of the round, else placed at once.
void CopyOne(DosWorld& dos, const std::optional<std::string>& file, std::size_t index, const ImportTarget& target,
             const BatchArguments& arguments, RoundKnowledge& round, FileOutcome& outcome) {
  if (!file) return Refuse(outcome, ": liegt auf keinem Laufwerk von DAVAZAD_DRIVES");
  if (const std::string problem = SourceProblem(dos, *file, target, round); !problem.empty())
    return Refuse(outcome, problem);
  const std::string missing = MissingArchiverOf(dos, round.extracted, index);
  std::vector<std::string> lines;
  std::string failure;
  const int n = Describe(dos, round.extracted, index, arguments, lines, failure);
  if (!failure.empty())
    return Fail(outcome, ": die Beschreibung im Archiv ist nicht auszupacken (" + failure + "); nicht importiert");
  if (n < 0 && !missing.empty())
    return Refuse(outcome,
                  ": keine Beschreibung, denn " + missing + " fehlt (--description TEXT gibt eine); nicht importiert");
  if (n < 0) return Refuse(outcome, ": keine Beschreibung im Archiv (--description TEXT gibt eine); nicht importiert");
  outcome.source = *file;
  outcome.entry = ImportListEntry(*file, lines, n);
  if (!round.folderRead) {
    int noted = 0;
    const CopyNote note = [&](const FileIdentity& copy) {
      noted = NoteCopies(dos, round,
                         {ImportRecord(dos, *file, ImportedCopyPath(*file, target.downloadDirectory), copy,
                                       target.fileListPath, outcome.entry, arguments.Has("--move"))});
      return noted == 0;
    };
    const std::int16_t result = CopyImportedFile(dos, *file, target.downloadDirectory, false, outcome.copy,
                                                 WholeFileCopy::FolderFlush::kLater, note);
    if (noted) return NotJournaled(dos, outcome, noted);
    if (Copied(dos, result, target, outcome)) Placed(outcome);
    return;
  }
  outcome.copy = ImportedCopyPath(*file, target.downloadDirectory);
  // Kept only once whole: a copy cut short by a failure goes with its object.
  auto made = std::make_unique<WholeFileCopy>();
  if (Copied(dos, MakeCopyInto(dos, *file, round.folder, outcome.copy, *made), target, outcome))
    outcome.made = std::move(made);
}

// Notes the copies the round has made in the journal, in one write; a copy the
// journal cannot take goes again.
void NoteRound(DosWorld& dos, std::vector<FileOutcome>& outcomes, const ImportTarget& target,
               const BatchArguments& arguments, RoundKnowledge& round) {
  std::vector<ImportStep> steps;
  for (const FileOutcome& outcome : outcomes)
    if (outcome.made)
      steps.push_back(ImportRecord(dos, outcome.source, outcome.copy, outcome.made->File().Identity(),
                                   target.fileListPath, outcome.entry, arguments.Has("--move")));
  if (steps.empty()) return;
  const int error = NoteCopies(dos, round, steps);
  if (!error) return;
  for (FileOutcome& outcome : outcomes)
    if (outcome.made) {
      outcome.made.reset();
      NotJournaled(dos, outcome, error);
    }
}

// Places the copies the round has made, one after another: each is flushed before
// its name is given, and the flushes of copies made before find their data on the
// way to the disk already.
void PlaceRound(DosWorld& dos, std::vector<FileOutcome>& outcomes, const ImportTarget& target, RoundKnowledge& round) {
  for (FileOutcome& outcome : outcomes) {
    if (!outcome.made) continue;
    const std::unique_ptr<WholeFileCopy> made = std::move(outcome.made);
    if (Copied(dos, PlaceCopyInto(*made, round.folder, outcome.copy, WholeFileCopy::FolderFlush::kLater), target,
               outcome))
      Placed(outcome);
  }
}

// Writes the pending entries of the round: the copies' folder flushed, then one
// rewrite of the list; then, with --move, the sources of the listed files go.
void ListRound(DosWorld& dos, std::vector<FileOutcome>& outcomes, const ImportTarget& target,
               const BatchArguments& arguments) {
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
  if (!FlushFolderOf(dos, pending.front()->copy)) return;
  if (!WithFailureExpected(dos, [&] { return AppendListText(dos, target.fileListPath, lines); })) {
    // No copy stays without its entry: the round's copies go again, each said.
    const std::string cause = ExpectedFailureText(dos);
    for (FileOutcome* outcome : pending) {
      const bool gone = WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, outcome->copy); });
      Fail(*outcome, ": nicht importiert, denn die Dateiliste nimmt den Eintrag nicht auf: " + cause +
                         (gone ? std::string() : "; die Kopie " + Shown(outcome->copy) + " bleibt ohne Eintrag"));
    }
    return;
  }
  for (FileOutcome* outcome : pending) {
    outcome->listed = true;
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
// done and total count the files of the whole command, for the progress line.
int ImportRound(DosWorld& dos, const std::vector<std::string>& words, const ImportTarget& target,
                const BatchArguments& arguments, const BatchOutput& out, std::size_t done, std::size_t total) {
  auto progress = [&](const std::string& what, bool newStep = false) {
    out.Progress(
        [&] { return "davazad import: " + std::to_string(done) + " von " + Counted(total, "File", "Files") + what; },
        newStep);
  };
  std::vector<std::optional<std::string>> files;
  std::vector<std::string> extracted;
  std::vector<FileOutcome> outcomes(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    outcomes[i].word = words[i];
    files.push_back(DosPathOfFile(dos, words[i]));
    extracted.push_back(files.back().value_or(""));
  }
  progress(", die Beschreibungen der nächsten " + std::to_string(words.size()) + " werden gelesen", true);
  RoundKnowledge round{ExtractDescriptionsOf(dos, extracted), {}, false, {}, false};
  round.folderRead = round.folder.Read(dos, target.downloadDirectory);
  // A failure that ends the run leaves the round to the journal: the end of the
  // run (or the next start) finishes or undoes it.
  try {
    for (std::size_t i = 0; i < words.size(); ++i) {
      progress(": " + words[i]);
      CopyOne(dos, files[i], i, target, arguments, round, outcomes[i]);
      ++done;
    }
    NoteRound(dos, outcomes, target, arguments, round);
    PlaceRound(dos, outcomes, target, round);
  } catch (...) {
    WithFailureExpected(dos, [&] {
      NoteRound(dos, outcomes, target, arguments, round);
      PlaceRound(dos, outcomes, target, round);
      ListRound(dos, outcomes, target, arguments);
    });
    Print(outcomes, out);
    throw;
  }
  ListRound(dos, outcomes, target, arguments);
  if (round.begun) EndOperation(dos, round.operation);
  PackRound(dos, outcomes, arguments.settings.boxInfoFileName);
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
  OpenAreaTable(dos, arguments.settings.proboDir, table);
  const AreaRecord record = ReadArea(table, (*areas)[0]);
  table.Close();
  const ImportTarget target{PathValue(record.FileListPath()), DirectoryValue(record.DownloadPath())};
  if (const std::vector<std::string> problems = AreaPathProblems(dos, record); !problems.empty()) {
    for (const std::string& problem : problems)
      out.Error(arguments.command, "Area " + arguments.words[0] + ": " + problem);
    return exit_status::kFailure;
  }
  // The menu's write test, with the cause in place of its "Scheint wohl ein CD-Laufwerk zu sein".
  bool folder = false;
  WithFailureExpected(dos, [&] { folder = DirectoryExists(dos, target.downloadDirectory); });
  if (!folder) {
    out.Error(arguments.command, "Area " + arguments.words[0] + ": Download-Verzeichnis " +
                                     PathText(dos, target.downloadDirectory) + " gibt es nicht");
    return exit_status::kFailure;
  }
  if (!WithFailureExpected(dos, [&] { return ProbeWritable(dos, target.downloadDirectory); })) {
    out.Error(arguments.command,
              "Area " + arguments.words[0] +
                  ": in das Download-Verzeichnis kann nichts kopiert werden: " + ExpectedFailureText(dos));
    return exit_status::kFailure;
  }
  const auto& words = arguments.words;
  // A round's end goes to the journal with the next round's first note.
  const EndsWaitForTheNext ends(dos);
  for (std::size_t first = 1; first < words.size(); first += kRoundFiles) {
    const std::size_t last = std::min(words.size(), first + kRoundFiles);
    status = exit_status::Worse(status, ImportRound(dos, {words.begin() + first, words.begin() + last}, target,
                                                    arguments, out, first - 1, words.size() - 1));
  }
  return status;
}
