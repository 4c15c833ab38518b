#include "features/areas/marked_files.h"

#include <map>
#include <vector>

#include "features/areas/copy_file.h"
#include "dos/dos_file.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/failure.h"

namespace {

// ---- moving --------------------------------------------------------------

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

PassEvent CopyResultEvent(std::int16_t r) {
  if (r == copy_result::kTargetExists) return PassEvent::kAlreadyInTarget;
  if (r == copy_result::kDateFailed) return PassEvent::kDateFailed;
  return PassEvent::kNotInSource;
}

// A source file that cannot be removed (read-only, immutable, on a read-only
// medium) stays listed where it is: the copy and its lines leave the target again.
void UndoCopy(DosWorld& dos, const std::string& name, const PassTarget& target, const ListAddition& addition,
              const PassDialogue& dialogue) {
  const bool undone = WithFailureExpected(dos, 10, [&] { return TakeBackListText(dos, target.listPath, addition); }) &&
                      WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, target.directory + name); });
  dialogue.tell({PassEvent::kNotRemovable, name, undone});
}

// Moves the file of the file line at record n; true when it and its lines went over.
bool MoveOneFile(DosWorld& dos, RecordFile& workCopy, std::int64_t n, std::int64_t count, const std::string& name,
                 const std::string& sourceDirectory, const PassTarget& target, const WholeLines& whole,
                 const PassDialogue& dialogue) {
  if (!IsListFileName(name) || !FileExists(dos, sourceDirectory + name)) {
    dialogue.tell({PassEvent::kNotInSource, name});
    return false;
  }
  // A copy that cannot be made (target directory missing or read-only, disk full)
  // is reported and leaves both lists as they are; the pass goes on.
  std::int16_t r = copy_result::kSourceMissing;
  if (!WithFailureExpected(dos, 10, [&] {
        r = CopyFile(dos, sourceDirectory + name, target.directory + name);
        return true;
      })) {
    dialogue.tell({PassEvent::kCopyFailed, name});
    return false;
  }
  if (r != copy_result::kCopied) {
    dialogue.tell({CopyResultEvent(r), name});
    return false;
  }
  // The lines go to the target list before the source file goes, so a failed
  // write leaves the file and its entry where they were.
  const std::vector<std::string> lines = EntryLines(workCopy, n, count, whole);
  ListAddition addition;
  if (!WithFailureExpected(dos, 10, [&] { return AppendListLines(dos, target.listPath, lines, &addition); })) {
    WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, target.directory + name); });
    dialogue.tell({PassEvent::kTargetListFailed, name});
    return false;
  }
  WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, sourceDirectory + name); });
  if (!FileExists(dos, sourceDirectory + name)) {
    dialogue.tell({PassEvent::kMoved, name});
    return true;
  }
  UndoCopy(dos, name, target, addition, dialogue);
  return false;
}

// ---- deleting ------------------------------------------------------------

// Takes the "#" off the file line at record n and off the continuation lines below
// it up to the next file line: the entry stays in the list.
void KeepEntry(RecordFile& workCopy, std::int64_t n, std::int64_t count) {
  for (std::int64_t k = n; k <= count; ++k) {
    ListRecord record = ReadListRecord(workCopy, k);
    if (k > n && IsFileLine(record.text)) break;
    if (record.mark != mark::kDelete) continue;
    record.mark = mark::kNone;
    WriteListRecord(workCopy, k, record);
  }
}

// Deletes each file marked "#" that the one running the pass confirms. A file
// that is still there afterwards (read-only, immutable, on a read-only medium)
// keeps its entry.
void DeleteFilesOfMarkedLines(DosWorld& dos, const std::string& sourceDirectory, const PassDialogue& dialogue) {
  RecordFile workCopy;
  workCopy.Open(dos, WorkCopyFile(dos), kWorkRecordLength, DosFile::kReadWrite);
  const std::int64_t count = workCopy.WholeCount();
  for (std::int64_t n = 1; n <= count; ++n) {
    const ListRecord record = ReadListRecord(workCopy, n);
    if (record.mark != mark::kDelete || !IsFileLine(record.text)) continue;
    const std::string name = FileNameOf(record.text);
    const std::string path = sourceDirectory + name;
    if (!IsListFileName(name)) continue;
    if (!FileExists(dos, path)) {
      // Only a file that is surely gone loses its line unasked: a folder that
      // cannot be read says nothing about it.
      if (FileSurelyAbsent(dos, path)) dialogue.tell({PassEvent::kDropped, name});
      else KeepEntry(workCopy, n, count);
      continue;
    }
    if (!dialogue.confirm(name)) continue;
    if (FileExists(dos, path)) WithFailureExpected(dos, [&] { return DeleteFile(dos, path); });
    if (FileSurelyAbsent(dos, path)) {
      dialogue.tell({PassEvent::kDeleted, name});
      continue;
    }
    KeepEntry(workCopy, n, count);
    dialogue.tell({PassEvent::kNotDeletable, name});
  }
  workCopy.Close();
}

}  // namespace

void MoveMarkedFiles(DosWorld& dos, const std::string& sourceListPath, const std::string& sourceDirectory, const PassTarget& target,
                     const PassDialogue& dialogue) {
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
    dialogue.tell({PassEvent::kSourceChanged, ""});
    return;
  }
  bool carry = false;
  for (std::int64_t n = 1; n <= count; ++n) {
    ListRecord record = ReadListRecord(workCopy, n);
    if (record.mark != mark::kMove) continue;
    if (IsFileLine(record.text)) {
      carry = false;
      const std::string name = FileNameOf(record.text);
      if (dialogue.confirm(name))
        carry = MoveOneFile(dos, workCopy, n, count, name, sourceDirectory, target, whole, dialogue);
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
    dialogue.tell({PassEvent::kSourceLeftAlone, "", false, written});
  else if (written == ListWrite::kFailed)
    dialogue.tell({PassEvent::kSourceFailed, "", false, written});

  for (std::int64_t n = 1; n <= count; ++n) {
    ListRecord record = ReadListRecord(workCopy, n);
    if (record.mark != mark::kMove) continue;
    record.mark = mark::kMoved;
    WriteListRecord(workCopy, n, record);
  }
  workCopy.Close();
}

void DeleteMarkedFiles(DosWorld& dos, const std::string& sourceListPath, const std::string& sourceDirectory,
                       const PassDialogue& dialogue) {
  // The questions come first and the list is rewritten at the end in one go, so an
  // interrupted pass leaves it whole.
  DeleteFilesOfMarkedLines(dos, sourceDirectory, dialogue);
  const ListWrite written = RewriteList(dos, sourceListPath, [](const ListRecord& record) {
    return record.mark != mark::kDelete && record.mark != mark::kMoved;
  });
  if (written == ListWrite::kChanged || written == ListWrite::kRefused)
    dialogue.tell({PassEvent::kSourceLeftAlone, "", false, written});
  DeleteWorkCopy(dos);
}
