#include <map>
#include <vector>

#include "features/areas/area_screen.h"
#include "features/areas/copy_file.h"
#include "features/areas/file_passes.h"
#include "dos/cp437.h"
#include "dos/dos_search.h"
#include "dos/dos_file.h"
#include "dos/dos_records.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "probo/area_list.h"
#include "probo/area_paths.h"
#include "probo/area_table.h"
#include "probo/file_list.h"
#include "screen/boxes.h"
#include "state/program_state.h"

namespace {

void ReportNotInSource(const std::string& name, const std::string& sourceDirectory) {
  MessageBox(box_kind::kAnyKey, "Das File: " + name + " ", "befindet sich nicht in",
             LastCharacters(sourceDirectory, 36));
}

void ReportCopyResult(std::int16_t r, const std::string& name, const std::string& sourceDirectory,
                      const std::string& targetDirectory) {
  if (r == copy_result::kTargetExists) {
    MessageBox(box_kind::kAnyKey, "Das File: " + name + " ", "befindet bereits in",
               LastCharacters(targetDirectory, 36));
  } else if (r == copy_result::kDateFailed) {
    MessageBox(box_kind::kAnyKey, "Abbruch !", "Fehler im File-Datums-Bereich!",
               "Ist das File schreibgeschützt ?"_dos);
  } else {
    ReportNotInSource(name, sourceDirectory);
  }
}

// The whole lines of the source list behind the records marked "*".
using WholeLines = std::map<std::int64_t, std::string>;

// The lines that travel with the file line at record n: it and every later
// continuation line marked "*" up to the next file line marked "*", whole.
std::vector<std::string> EntryLines(RecordFile& workCopy, std::int64_t n, std::int64_t count,
                                    const WholeLines& whole) {
  auto text = [&](std::int64_t k, const ListRecord& record) {
    const auto found = whole.find(k);
    return found == whole.end() ? record.text : found->second;
  };
  std::vector<std::string> lines{text(n, ReadListRecord(workCopy, n))};
  for (std::int64_t k = n + 1; k <= count; ++k) {
    const ListRecord record = ReadListRecord(workCopy, k);
    if (record.mark != mark::kMove) continue;
    if (IsFileLine(record.text)) break;
    lines.push_back(text(k, record));
  }
  return lines;
}

struct Target {
  std::string listPath;
  std::string directory;
};

// Lets the user choose the target area; false on Esc.
bool ChooseTarget(DosWorld& dos, const std::string& sourceDirectory, Target& target) {
  for (;;) {
    RepaintDesktop();
    DrawAreaScreen("Ziel-Area", 7);
    const std::int16_t t = SelectArea(dos, State.ProboDir);
    if (State.LastListKey == list_key::kEscape) return false;
    RecordFile table;
    OpenAreaTable(dos, State.ProboDir, table);
    const AreaRecord area = ReadArea(table, t);
    table.Close();
    if (!CheckAreaPaths(dos, area)) {
      State.LastListKey = list_key::kNone;
      continue;
    }
    target.listPath = PathValue(area.FileListPath());
    target.directory = DirectoryValue(area.DownloadPath());
    if (target.directory != sourceDirectory) return true;
    MessageBox(box_kind::kKeyOrFiveSeconds, "Ursprungs-Area und Ziel-Area", "sind geleich",
               "Bitte neu wählen.."_dos);
    State.LastListKey = list_key::kNone;
  }
}

// A source file that cannot be removed (read-only, immutable, on a read-only
// medium) stays listed where it is: the copy and its lines leave the target again.
void UndoCopy(DosWorld& dos, const std::string& name, const Target& target, const ListAddition& addition) {
  const bool undone = WithFailureExpected(dos, 10, [&] { return TakeBackListText(dos, target.listPath, addition); }) &&
                      WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, target.directory + name); });
  MessageBox(box_kind::kAnyKey, "Das File: " + name + " ", "läßt sich nicht verschieben,"_dos,
             undone ? "es bleibt, wo es war." : "es steht jetzt in beiden Areas.");
}

// Moves the file of the file line at record n; true when it and its lines went over.
bool MoveOneFile(DosWorld& dos, RecordFile& workCopy, std::int64_t n, std::int64_t count, const std::string& name,
                 const std::string& sourceDirectory, const Target& target, const WholeLines& whole) {
  if (!IsListFileName(name) || !FileExists(dos, sourceDirectory + name)) {
    ReportNotInSource(name, sourceDirectory);
    return false;
  }
  // A copy that cannot be made (target directory missing or read-only, disk full)
  // is reported and leaves both lists as they are; the pass goes on.
  std::int16_t r = copy_result::kSourceMissing;
  if (!WithFailureExpected(dos, 10, [&] {
        r = CopyFile(dos, sourceDirectory + name, target.directory + name);
        return true;
      })) {
    MessageBox(box_kind::kAnyKey, "Abbruch !", "Kann das File nicht kopieren nach",
               LastCharacters(target.directory, 36));
    return false;
  }
  if (r != copy_result::kCopied) {
    ReportCopyResult(r, name, sourceDirectory, target.directory);
    return false;
  }
  // The lines go to the target list before the source file goes, so a failed
  // write leaves the file and its entry where they were.
  const std::vector<std::string> lines = EntryLines(workCopy, n, count, whole);
  ListAddition addition;
  if (!WithFailureExpected(dos, 10, [&] { return AppendListLines(dos, target.listPath, lines, &addition); })) {
    WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, target.directory + name); });
    MessageBox(box_kind::kAnyKey, "Abbruch !", "Kann die file.bbs der Ziel-Area", "nicht schreiben.");
    return false;
  }
  WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, sourceDirectory + name); });
  if (!FileExists(dos, sourceDirectory + name)) return true;
  UndoCopy(dos, name, target, addition);
  return false;
}

}  // namespace

bool MovePass(DosWorld& dos, const std::string& sourceListPath, const std::string& sourceDirectory) {
  Target target;
  if (!ChooseTarget(dos, sourceDirectory, target)) return false;

  if (!FileExists(dos, target.listPath)) {
    WithFailureExpected(dos, 10, [&] {
      DosFile created;
      return created.Open(dos, target.listPath, DosFile::kAppend);
    });
  }

  RecordFile workCopy;
  workCopy.Open(dos, WorkCopyFile(dos), kWorkRecordLength, DosFile::kReadWrite);
  const std::int64_t count = workCopy.WholeCount();
  // The lines travel whole, as the list holds them; a list changed since it was
  // shown is left alone with every file.
  WholeLines whole;
  if (!WithFailureExpected(dos, 10, [&] { return ReadMarkedLines(dos, sourceListPath, workCopy, mark::kMove, whole); })) {
    MessageBox(box_kind::kAnyKey, "Die file.bbs der Ursprungs-Area", "wurde inzwischen geändert,"_dos,
               "es wird nichts verschoben.");
    return false;
  }
  bool carry = false;
  for (std::int64_t n = 1; n <= count; ++n) {
    ListRecord record = ReadListRecord(workCopy, n);
    if (record.mark != mark::kMove) continue;
    if (IsFileLine(record.text)) {
      carry = false;
      const std::string name = FileNameOf(record.text);
      if (AskYesNo(name + " ", "jetzt verschieben ?", ""))
        carry = MoveOneFile(dos, workCopy, n, count, name, sourceDirectory, target, whole);
      if (!carry) {
        record.mark = mark::kKept;
        WriteListRecord(workCopy, n, record);
      }
    } else if (!carry) {
      // Stays in the source list with its file line.
      record.mark = mark::kKept;
      WriteListRecord(workCopy, n, record);
    }
  }

  ListWrite written = ListWrite::kFailed;
  WithFailureExpected(dos, 10, [&] {
    written = RewriteList(dos, sourceListPath, [](const ListRecord& r) { return r.mark != mark::kMove; });
  });
  if (written == ListWrite::kChanged || written == ListWrite::kRefused)
    ReportListLeftAlone(written);
  else if (written == ListWrite::kFailed)
    MessageBox(box_kind::kAnyKey, "Die file.bbs der Ursprungs-Area", "konnte nicht geschrieben werden,",
               "sie ist unverändert."_dos);

  for (std::int64_t n = 1; n <= count; ++n) {
    ListRecord record = ReadListRecord(workCopy, n);
    if (record.mark != mark::kMove) continue;
    record.mark = mark::kMoved;
    WriteListRecord(workCopy, n, record);
  }
  workCopy.Close();
  return true;
}
