// davazad move FROM TO FILE..., delete AREA FILE... and prune AREA... --older-than
// DAYS [--to AREA]: the editor's move and delete passes without questions. The
// files are chosen by name or DOS wildcard (or by age), each with its description
// lines, marked in the work copy as the file list view marks them, and the passes'
// own code moves or deletes them; --dry-run says what would happen and changes
// nothing.
#include <ctime>
#include <set>

#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "dos/cp437.h"
#include "dos/dos_file.h"
#include "dos/dos_folder_files.h"
#include "dos/dos_paths.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "dos/run_journal.h"
#include "features/areas/marked_files.h"
#include "probo/area_files.h"
#include "probo/area_paths.h"
#include "probo/area_table.h"
#include "probo/file_list.h"
#include "probo/operation_journal.h"

namespace {

struct PassArea {
  int number = 0;
  std::string listPath;
  std::string directory;  // ends in "\"
  AreaRecord record;
};

// The area's paths, or nullopt after the line that says they cannot be used.
std::optional<PassArea> UsableArea(DosWorld& dos, int number, const BatchArguments& arguments, const BatchOutput& out) {
  RecordFile table;
  OpenAreaTable(dos, arguments.settings.proboDir, table);
  PassArea area{number, "", "", ReadArea(table, number)};
  area.listPath = PathValue(area.record.FileListPath());
  area.directory = DirectoryValue(area.record.DownloadPath());
  if (!PathProblemsOfRecord(dos, area.listPath, PathValue(area.record.DownloadPath())).None()) {
    out.Error(arguments.command,
              "Area " + std::to_string(number) + ": Laufwerk/Pfad der file.bbs oder der Files stimmt nicht");
    return std::nullopt;
  }
  return area;
}

// A FILE word as a list name or DOS wildcard, in CP437.
std::string PatternOf(const std::string& word) { return UpperAscii(cp437::FromUtf8(word).value_or(word)); }

bool NameMatches(const std::string& pattern, const std::string& name) {
  if (pattern.find_first_of("*?") == std::string::npos) return UpperAscii(name) == pattern;
  return MatchesDosPattern(pattern, UpperAscii(name));
}

// The list names that the patterns choose, in list order; each pattern that
// chooses none is said.
std::set<std::string> ChosenByName(const std::vector<ListEntry>& entries, const std::vector<std::string>& words,
                                   const PassArea& area, int& status, const BatchOutput& out) {
  std::set<std::string> chosen;
  for (const std::string& word : words) {
    const std::string pattern = PatternOf(word);
    bool any = false;
    for (const ListEntry& entry : entries)
      if (NameMatches(pattern, entry.name)) {
        chosen.insert(entry.name);
        any = true;
      }
    if (!any) {
      out.Finding(word + ": steht nicht in der Liste von Area " + std::to_string(area.number));
      status = exit_status::Worse(status, exit_status::kFindings);
    }
  }
  return chosen;
}

// Marks, in a fresh work copy of the list, each chosen file line and the lines
// below it up to the next file line, as the file list view would.
void MarkInWorkCopy(DosWorld& dos, const std::string& listPath, const std::set<std::string>& chosen, char markByte) {
  LoadWorkCopy(dos, listPath);
  RecordFile workCopy;
  workCopy.Open(dos, WorkCopyFile(dos), kWorkRecordLength, DosFile::kReadWrite);
  const std::int64_t count = workCopy.WholeCount();
  bool marking = false;
  for (std::int64_t n = 1; n <= count; ++n) {
    ListRecord record = ReadListRecord(workCopy, n);
    if (IsFileLine(record.text)) marking = chosen.count(FileNameOf(record.text)) != 0;
    if (!marking || ListLineOf(record.text).empty()) continue;
    record.mark = markByte;
    WriteListRecord(workCopy, n, record);
  }
  workCopy.Close();
}

// What the passes tell, as lines; the status they come to.
struct PassReport {
  DosWorld& dos;
  const BatchArguments& arguments;
  const BatchOutput& out;
  const PassArea& source;
  const PassArea* target;  // for a move
  bool dryRun = false;
  int status = exit_status::kDone;
  int done = 0;

  void Finding(const std::string& line) {
    out.Finding(line);
    status = exit_status::Worse(status, exit_status::kFindings);
  }
  void Failure(const std::string& line) {
    out.Error(arguments.command, line);
    status = exit_status::kFailure;
  }
  std::string NothingDone() const { return target ? "es wird nichts verschoben" : "es wird nichts gelöscht"; }
  static std::string Why(ListWrite write) {
    if (write == ListWrite::kLinked) return " hat einen zweiten Namen (harter Link)";
    if (write == ListWrite::kChanged) return " wurde inzwischen geändert";
    return " läßt sich nicht schreiben";
  }
  std::string Cause() const {
    const FailureDetail& detail = LastFailureDetail(dos);
    return detail.reason.empty() ? "" : " (" + detail.reason + ")";
  }
  void Tell(const PassNotice& notice) {
    const std::string name = Shown(notice.name) + ": ";
    const std::string sourceList = "die file.bbs der Ursprungs-Area " + Shown(source.listPath);
    switch (notice.event) {
      case PassEvent::kMoved:
        ++done;
        out.Report(name + "nach Area " + std::to_string(target->number) + " verschoben");
        break;
      case PassEvent::kDeleted:
        ++done;
        out.Report(name + "gelöscht");
        break;
      case PassEvent::kDropped:
        ++done;
        out.Report(name + "war schon weg, die Zeilen sind aus der Liste");
        break;
      case PassEvent::kNotInSource:
        Finding(name + "befindet sich nicht in " + Shown(source.directory) + "; bleibt in der Liste");
        break;
      case PassEvent::kAlreadyInTarget:
        Finding(name + "befindet sich bereits in " + Shown(target->directory) + "; bleibt, wo es ist");
        break;
      case PassEvent::kDateFailed:
        Failure(name + "Fehler im File-Datums-Bereich (schreibgeschützt?); bleibt, wo es ist");
        break;
      case PassEvent::kCopyFailed:
        Failure(name + "kann nicht nach " + Shown(target->directory) + " kopiert werden" + Cause() +
                "; bleibt, wo es ist");
        break;
      case PassEvent::kTargetListFailed:
        Failure(name + "die file.bbs der Ziel-Area " + Shown(target->listPath) + " kann nicht geschrieben werden" +
                Cause() + "; bleibt, wo es ist");
        break;
      case PassEvent::kNotRemovable:
        Failure(name + "läßt sich nicht verschieben, " +
                (notice.undone ? std::string("es bleibt, wo es war") : std::string("es steht jetzt in beiden Areas")));
        break;
      case PassEvent::kNotDeletable:
        Failure(name + "läßt sich nicht löschen" + Cause() + ", es bleibt in der file.bbs");
        break;
      case PassEvent::kSourceChanged: Failure(sourceList + " wurde inzwischen geändert, " + NothingDone()); break;
      case PassEvent::kSourceNotReplaceable:
      case PassEvent::kSourceLeftAlone: Failure(sourceList + Why(notice.write) + ", " + NothingDone()); break;
      case PassEvent::kSourceFailed:
        Failure(sourceList + " konnte nicht geschrieben werden" + Cause() + ", " + NothingDone());
        break;
      case PassEvent::kNotJournaled:
        Failure((notice.name.empty() ? std::string() : name) + "das Journal " + JournalPath(dos) +
                " läßt sich nicht schreiben" + Cause() + ", " +
                (notice.name.empty() ? NothingDone() : std::string("es bleibt, wo es ist")));
        break;
    }
  }
};

// What the pass would do with the chosen files, from the list and the folders.
void TellDryRun(DosWorld& dos, const AreaContents& source, const std::set<std::string>& chosen, const PassArea* target,
                PassReport& report) {
  std::optional<std::vector<FolderFile>> targetFiles;
  if (target) targetFiles = FilesInFolder(dos, target->directory);
  const std::vector<FolderFile> none;
  const FolderIndex targetIndex = IndexFolder(targetFiles ? *targetFiles : none);
  for (std::size_t e = 0; e < source.entries.size(); ++e) {
    const ListEntry& entry = source.entries[e];
    if (!chosen.count(entry.name)) continue;
    const std::string name = Shown(entry.name) + ": ";
    const std::string lines = std::to_string(entry.lines.size()) + (entry.lines.size() == 1 ? " Zeile" : " Zeilen");
    std::size_t at = 0;
    if (!source.FileOf(e)) {
      if (target)
        report.Finding(name + "befindet sich nicht in " + Shown(source.folder) + "; bliebe in der Liste");
      else
        report.out.Report(name + "ist schon weg, die " + lines + " kämen aus der Liste");
    } else if (target && FindListed(targetIndex, source.FileOf(e)->hostName, at) != ListedMatch::kNone) {
      report.Finding(name + "befindet sich bereits in " + Shown(target->directory) + "; bliebe, wo es ist");
    } else {
      ++report.done;
      report.out.Report(name +
                        (target ? "würde mit " + lines + " nach Area " + std::to_string(target->number) + " verschoben"
                                : "würde mit " + lines + " gelöscht"));
    }
  }
}

struct PassOutcome {
  int status = exit_status::kDone;
  int done = 0;  // files moved or deleted (or that would be)
};

// Moves (target given) or deletes the chosen files of the source area. stage
// starts the progress line ("2 von 4 Areas, ").
PassOutcome RunPass(DosWorld& dos, const PassArea& source, const PassArea* target, const std::set<std::string>& chosen,
                    const BatchArguments& arguments, const BatchOutput& out, int status,
                    const std::string& stage = "") {
  PassReport report{dos, arguments, out, source, target, arguments.Has("--dry-run"), status, 0};
  if (chosen.empty()) return {report.status, 0};
  if (report.dryRun) {
    TellDryRun(dos, ReadAreaContents(dos, source.record, source.number), chosen, target, report);
    return {report.status, report.done};
  }
  // The pass asks for each file as it comes to it: how far it got.
  std::size_t reached = 0;
  const auto confirm = [&](const std::string& name) {
    out.Progress([&] {
      return "davazad " + arguments.command + ": " + stage + CountedOf(reached, chosen.size(), "File", "Files") + ", " +
             Shown(name);
    });
    ++reached;
    return true;
  };
  const PassDialogue dialogue{confirm, [&](const PassNotice& notice) { report.Tell(notice); }, false};
  if (target) {
    MarkInWorkCopy(dos, source.listPath, chosen, mark::kMove);
    MoveMarkedFiles(dos, source.listPath, source.directory, {target->listPath, target->directory}, dialogue);
    EmptyWorkCopy(dos);
  } else {
    MarkInWorkCopy(dos, source.listPath, chosen, mark::kDelete);
    DeleteMarkedFiles(dos, source.listPath, source.directory, dialogue);
  }
  return {report.status, report.done};
}

// The list entries of an area, or nullopt after the line that says why not.
std::optional<std::vector<ListEntry>> EntriesOf(DosWorld& dos, const PassArea& area, const BatchArguments& arguments,
                                                const BatchOutput& out) {
  std::vector<ListEntry> entries;
  if (!OrdinaryFileExists(dos, area.listPath)) return entries;
  if (ReadListEntries(dos, area.listPath, entries)) return entries;
  out.Error(arguments.command, "Area " + std::to_string(area.number) + ": Dateiliste " + Shown(area.listPath) +
                                   " kann nicht gelesen werden");
  return std::nullopt;
}

bool SameFolder(DosWorld& dos, const PassArea& a, const PassArea& b) {
  return a.directory == b.directory || ResolvedHostFolder(dos, a.directory) == ResolvedHostFolder(dos, b.directory);
}

}  // namespace

int RunMove(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  if (arguments.words.size() < 3) {
    out.Error(arguments.command, "Ursprungs-Area, Ziel-Area und Dateien? Hilfe: davazad move --help");
    return exit_status::kUsage;
  }
  int status = exit_status::kDone;
  const auto numbers = BatchAreas(dos, arguments, out, {arguments.words[0], arguments.words[1]}, status);
  if (!numbers) return status;
  const auto source = UsableArea(dos, (*numbers)[0], arguments, out);
  const auto target = UsableArea(dos, (*numbers)[1], arguments, out);
  if (!source || !target) return exit_status::kFailure;
  if (SameFolder(dos, *source, *target)) {
    out.Error(arguments.command, "Ursprungs-Area und Ziel-Area sind gleich (" + Shown(source->directory) + ")");
    return exit_status::kUsage;
  }
  const auto entries = EntriesOf(dos, *source, arguments, out);
  if (!entries) return exit_status::kFailure;
  const std::set<std::string> chosen =
      ChosenByName(*entries, {arguments.words.begin() + 2, arguments.words.end()}, *source, status, out);
  return RunPass(dos, *source, &*target, chosen, arguments, out, status).status;
}

int RunDelete(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  if (arguments.words.size() < 2) {
    out.Error(arguments.command, "Area und Dateien? Hilfe: davazad delete --help");
    return exit_status::kUsage;
  }
  int status = exit_status::kDone;
  const auto numbers = BatchAreas(dos, arguments, out, {arguments.words[0]}, status);
  if (!numbers) return status;
  const auto source = UsableArea(dos, (*numbers)[0], arguments, out);
  if (!source) return exit_status::kFailure;
  const auto entries = EntriesOf(dos, *source, arguments, out);
  if (!entries) return exit_status::kFailure;
  const std::set<std::string> chosen =
      ChosenByName(*entries, {arguments.words.begin() + 1, arguments.words.end()}, *source, status, out);
  return RunPass(dos, *source, nullptr, chosen, arguments, out, status).status;
}

int RunPrune(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  const std::string days = arguments.Value("--older-than");
  if (arguments.words.empty() || days.empty() || days.size() > 6 ||
      days.find_first_not_of("0123456789") != std::string::npos) {
    out.Error(arguments.command, "Areas und --older-than TAGE? Hilfe: davazad prune --help");
    return exit_status::kUsage;
  }
  int status = exit_status::kDone;
  const auto numbers = BatchAreas(dos, arguments, out, arguments.words, status);
  if (!numbers) return status;
  std::optional<PassArea> target;
  if (arguments.Has("--to")) {
    const auto to = BatchAreas(dos, arguments, out, {arguments.Value("--to")}, status);
    if (!to) return status;
    target = UsableArea(dos, (*to)[0], arguments, out);
    if (!target) return exit_status::kFailure;
  }
  std::vector<PassArea> sources;
  for (int number : *numbers) {
    auto source = UsableArea(dos, number, arguments, out);
    if (!source) return exit_status::kFailure;
    if (target && SameFolder(dos, *source, *target)) {
      out.Error(arguments.command, "Area " + std::to_string(number) + " und die Ziel-Area sind gleich (" +
                                       Shown(source->directory) + "): dorthin wird nicht ausgedünnt");
      return exit_status::kUsage;
    }
    sources.push_back(std::move(*source));
  }
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr)) - std::stoll(days) * 86400;
  int done = 0;
  std::size_t areasDone = 0;
  // The areas' operations follow one another: each one's end goes with the next one's begin.
  const EndsWaitForTheNext ends(dos);
  for (const PassArea& source : sources) {
    const std::string stage = CountedOf(areasDone++, sources.size(), "Area", "Areas") + ", ";
    out.Progress([&] { return "davazad prune: " + stage + "Area " + std::to_string(source.number) + " wird gelesen"; });
    const AreaContents contents = ReadAreaContents(dos, source.record, source.number);
    if (contents.state == AreaContents::State::kListUnreadable) {
      out.Error(arguments.command, "Area " + std::to_string(source.number) + ": Dateiliste " + Shown(source.listPath) +
                                       " kann nicht gelesen werden");
      status = exit_status::kFailure;
      continue;
    }
    std::set<std::string> chosen;
    for (std::size_t e = 0; e < contents.entries.size(); ++e)
      if (const FolderFile* file = contents.FileOf(e); file && file->time.seconds < before)
        chosen.insert(contents.entries[e].name);
    const PassOutcome outcome =
        RunPass(dos, source, target ? &*target : nullptr, chosen, arguments, out, status, stage);
    status = outcome.status;
    done += outcome.done;
  }
  const std::string what = target ? " verschoben" : " gelöscht";
  out.Report(std::to_string(done) + (done == 1 ? " File" : " Files") + " älter als " + days + " Tage" +
             (arguments.Has("--dry-run") ? " würde" + std::string(done == 1 ? "" : "n") + what : what));
  return status;
}
