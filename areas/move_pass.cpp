#include <vector>

#include "areas/area_screen.h"
#include "areas/copy_file.h"
#include "areas/file_passes.h"
#include "platform/cp437.h"
#include "platform/dos_fs.h"
#include "platform/failure.h"
#include "probo/area_list.h"
#include "probo/area_table.h"
#include "probo/file_list.h"
#include "screen/boxes.h"
#include "state/program_state.h"

namespace {

std::string LastCharacters(const std::string& text, std::size_t n) {
  return text.size() > n ? text.substr(text.size() - n) : text;
}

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

// The lines that travel with the file line at record n: it and every later
// continuation line marked "*" up to the next file line marked "*".
std::vector<std::string> EntryLines(RecordFile& workCopy, std::int64_t n, std::int64_t count) {
  std::vector<std::string> lines{ReadListRecord(workCopy, n).text};
  for (std::int64_t k = n + 1; k <= count; ++k) {
    const ListRecord record = ReadListRecord(workCopy, k);
    if (record.mark != mark::kMove) continue;
    if (IsFileLine(record.text)) break;
    lines.push_back(record.text);
  }
  return lines;
}

struct Target {
  std::string listPath;
  std::string directory;
};

// Lets the user choose the target area; false on Esc.
bool ChooseTarget(const std::string& sourceDirectory, Target& target) {
  for (;;) {
    RepaintDesktop();
    DrawAreaScreen("Ziel-Area", 7);
    const std::int16_t t = SelectArea(State.ProboDir);
    if (State.LastListKey == list_key::kEscape) return false;
    RecordFile table;
    OpenAreaTable(State.ProboDir, table);
    const AreaRecord area = ReadArea(table, t);
    table.Close();
    target.listPath = PathValue(area.FileListPath());
    target.directory = DirectoryValue(area.DownloadPath());
    if (target.directory != sourceDirectory) return true;
    MessageBox(box_kind::kKeyOrFiveSeconds, "Ursprungs-Area und Ziel-Area", "sind geleich",
               "Bitte neu wählen.."_dos);
    State.LastListKey = list_key::kNone;
  }
}

// Moves the file of the file line at record n; true when it and its lines went over.
bool MoveOneFile(RecordFile& workCopy, std::int64_t n, std::int64_t count, const std::string& name,
                 const std::string& sourceDirectory, const Target& target) {
  if (!IsListFileName(name) || !FileExists(sourceDirectory + name)) {
    ReportNotInSource(name, sourceDirectory);
    return false;
  }
  // A copy that cannot be made (target directory missing or read-only, disk full)
  // is reported and leaves both lists as they are; the pass goes on.
  std::int16_t r = copy_result::kSourceMissing;
  if (!WithFailureExpected(10, [&] {
        r = CopyFile(sourceDirectory + name, target.directory + name);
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
  const std::vector<std::string> lines = EntryLines(workCopy, n, count);
  if (!WithFailureExpected(10, [&] { return AppendListLines(target.listPath, lines); })) {
    WithFailureExpected(11, [&] { return DeleteFile(target.directory + name); });
    MessageBox(box_kind::kAnyKey, "Abbruch !", "Kann die file.bbs der Ziel-Area", "nicht schreiben.");
    return false;
  }
  WithFailureExpected(11, [&] { return DeleteFile(sourceDirectory + name); });
  return true;
}

}  // namespace

bool MovePass(const std::string& sourceListPath, const std::string& sourceDirectory) {
  Target target;
  if (!ChooseTarget(sourceDirectory, target)) return false;

  if (!FileExists(target.listPath)) {
    WithFailureExpected(10, [&] {
      DosFile created;
      return created.Open(target.listPath, DosFile::kAppend);
    });
  }

  RecordFile workCopy;
  workCopy.Open(WorkCopyFile(), kWorkRecordLength, DosFile::kReadWrite);
  const std::int64_t count = workCopy.WholeCount();
  bool carry = false;
  for (std::int64_t n = 1; n <= count; ++n) {
    ListRecord record = ReadListRecord(workCopy, n);
    if (record.mark != mark::kMove) continue;
    if (IsFileLine(record.text)) {
      carry = false;
      const std::string name = FileNameOf(record.text);
      if (AskYesNo(name + " ", "jetzt verschieben ?", ""))
        carry = MoveOneFile(workCopy, n, count, name, sourceDirectory, target);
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

  const bool rewritten = WithFailureExpected(
      10, [&] { return RewriteList(sourceListPath, [](const ListRecord& r) { return r.mark != mark::kMove; }); });
  if (!rewritten)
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
