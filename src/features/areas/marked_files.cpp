#include "features/areas/marked_files.h"

#include <map>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_folders.h"
#include "dos/dos_paths.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/failure.h"
#include "dos/held_files.h"
#include "features/areas/copy_file.h"
#include "probo/operation_journal.h"

namespace {

// ---- both passes -----------------------------------------------------------

// A file of the pass that left its name: held until the source list is in place.
struct HeldFile {
  std::string name;
  std::string path;  // DOS path
  std::string host;
  std::string held;
  std::string line;  // its file line in the source list
  // a move's copy in the target area and its lines in the target list
  std::string copy;
  ListAddition addition;
};

std::string HostOf(DosWorld& dos, const std::string& dosPath) { return HostPath(dos, dosPath).value_or(""); }

// Begins the pass in the journal once the source list is known to be
// replaceable; false after the notice (nothing is done then).
bool BeginPass(DosWorld& dos, const char* kind, const std::string& sourceListPath, const PassDialogue& dialogue,
               JournalOperation& operation) {
  // The journal first: without it nothing else is tried (a new version of the
  // list could not be noted either).
  if (const int error = BeginOperation(dos, kind, operation)) {
    WithFailureExpected(dos, [&] { return FailedToNote(dos, error); });
    dialogue.tell({PassEvent::kNotJournaled, ""});
    return false;
  }
  ListWrite replaceable = ListWrite::kFailed;
  WithFailureExpected(dos, [&] { replaceable = CheckListReplaceable(dos, sourceListPath); });
  if (replaceable != ListWrite::kWritten) {
    EndOperation(dos, operation);
    dialogue.tell({PassEvent::kSourceNotReplaceable, "", false, replaceable});
    return false;
  }
  return true;
}

// The held files' names reach the disk before the list that no longer names them.
void FlushHeldNames(DosWorld& dos, const std::vector<HeldFile>& held) {
  if (!held.empty()) WithFailureExpected(dos, [&] { return FlushFolderOf(dos, held.front().path); });
}

// A held file gets its name back; false when it cannot (it stays held, and the
// journal names it for the next start).
bool Restore(const HeldFile& file) { return RestoreHeldFile(file.held, file.host) == 0; }

// After a rewrite that did not end well, whether the source list still names the
// held file's line: a list that has its new version (and only its folder could
// not be flushed) names it no more.
bool StillListed(DosWorld& dos, const std::string& sourceListPath, const std::string& line) {
  bool readable = true;
  const bool listed = WithFailureExpected(dos, [&] { return ListHoldsLine(dos, sourceListPath, line, readable); });
  return listed || !readable;
}

// ---- moving --------------------------------------------------------------

// The whole lines of the source list behind the records marked "*".
using WholeLines = std::map<std::int64_t, std::string>;

// The lines that travel with the file line at record n: it and every later
// continuation line marked "*" up to the next file line marked "*", whole.
std::vector<std::string> EntryLines(RecordFile& workCopy, std::int64_t n, std::int64_t count, const WholeLines& whole) {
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

// The lines as an append writes them.
std::vector<std::string> ListLinesOf(const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  for (const std::string& text : texts)
    if (std::string line = ListLineOf(text); !line.empty()) lines.push_back(std::move(line));
  return lines;
}

PassEvent CopyResultEvent(std::int16_t r) {
  if (r == copy_result::kTargetExists) return PassEvent::kAlreadyInTarget;
  if (r == copy_result::kDateFailed) return PassEvent::kDateFailed;
  return PassEvent::kNotInSource;
}

// The copy and its lines leave the target again; true when both went.
bool TakeBackCopy(DosWorld& dos, const HeldFile& file, const PassTarget& target) {
  return WithFailureExpected(dos, 10, [&] { return TakeBackListText(dos, target.listPath, file.addition); }) &&
         WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, file.copy); });
}

struct MovePass {
  DosWorld& dos;
  const std::string& sourceListPath;
  const std::string& sourceDirectory;
  const PassTarget& target;
  const PassDialogue& dialogue;
  JournalOperation operation;
  std::vector<HeldFile> moved;

  // Moves the file of the file line at record n into the target and holds it in
  // the source folder; true when it and its lines went over.
  bool MoveOne(RecordFile& workCopy, std::int64_t n, std::int64_t count, const std::string& name,
               const WholeLines& whole) {
    if (!IsListFileName(name) || !FileExists(dos, sourceDirectory + name)) {
      dialogue.tell({PassEvent::kNotInSource, name});
      return false;
    }
    const std::vector<std::string> texts = EntryLines(workCopy, n, count, whole);
    HeldFile file{name, sourceDirectory + name, "", "", texts.front(), target.directory + name, {}};
    const std::vector<std::string> lines = ListLinesOf(texts);
    // The journal names the copy before it takes its name.
    bool noted = true;
    const CopyNote note = [&](const FileIdentity& copy) {
      noted = NoteMove(dos, operation,
                       {file.host, file.held, HostOf(dos, file.copy), copy, HostOf(dos, sourceListPath), file.line,
                        HostOf(dos, target.listPath), ListText(lines)}) == 0;
      return noted;
    };
    // A copy that cannot be made (target directory missing or read-only, disk full)
    // is reported and leaves both lists as they are; the pass goes on.
    std::int16_t r = copy_result::kSourceMissing;
    if (!WithFailureExpected(dos, 10, [&] {
          if (!PlanHold(dos, file.path, file.host, file.held)) return noted = false;
          r = CopyFile(dos, file.path, file.copy, CopyDate::kSource, WholeFileCopy::FolderFlush::kNow, note);
          return true;
        })) {
      dialogue.tell({noted ? PassEvent::kCopyFailed : PassEvent::kNotJournaled, name});
      return false;
    }
    if (!noted) {
      dialogue.tell({PassEvent::kNotJournaled, name});
      return false;
    }
    if (r != copy_result::kCopied) {
      dialogue.tell({CopyResultEvent(r), name});
      return false;
    }
    // The lines go to the target list before the source file goes, so a failed
    // write leaves the file and its entry where they were.
    if (!WithFailureExpected(dos, 10, [&] { return AppendListText(dos, target.listPath, lines, &file.addition); })) {
      // The cause told is the list's, not that of taking the copy back.
      const FailureDetail cause = LastFailureDetail(dos);
      WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, file.copy); });
      RestoreFailureDetail(dos, cause);
      dialogue.tell({PassEvent::kTargetListFailed, name});
      return false;
    }
    // A source file that cannot be removed (read-only, immutable, on a read-only
    // medium) stays listed where it is: the copy and its lines leave the target again.
    if (!WithFailureExpected(dos, 11, [&] { return HoldFile(dos, file.path, file.host, file.held); })) {
      dialogue.tell({PassEvent::kNotRemovable, name, TakeBackCopy(dos, file, target)});
      return false;
    }
    moved.push_back(std::move(file));
    return true;
  }

  // Once the source list no longer names them the held files go; a list that
  // could not be written takes every move back. What could not be put in order
  // stays in the journal, for the end of the run or the next start.
  void Finish(ListWrite written) {
    bool inOrder = true;
    for (const HeldFile& file : moved) {
      if (written == ListWrite::kWritten || !StillListed(dos, sourceListPath, file.line)) {
        inOrder = ReleaseHeldFile(file.held) == 0 && inOrder;
        dialogue.tell({PassEvent::kMoved, file.name});
      } else {
        // The file first: it is always whole in one place, listed there.
        inOrder = Restore(file) && TakeBackCopy(dos, file, target) && inOrder;
      }
    }
    if (written != ListWrite::kWritten)
      dialogue.tell(
          {written == ListWrite::kFailed ? PassEvent::kSourceFailed : PassEvent::kSourceLeftAlone, "", true, written});
    if (inOrder) EndOperation(dos, operation);
  }
};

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

// Holds each file marked "#" that the one running the pass confirms. A file that
// cannot be held (read-only, immutable, on a read-only medium) keeps its entry.
// Each hold is noted in the journal before it is made: one by one as the
// questions are answered, or all in one write when nobody is asked.
std::vector<HeldFile> HoldFilesOfMarkedLines(DosWorld& dos, const std::string& sourceListPath,
                                             const std::string& sourceDirectory, const WholeLines& whole,
                                             const JournalOperation& operation, const PassDialogue& dialogue) {
  RecordFile workCopy;
  workCopy.Open(dos, WorkCopyFile(dos), kWorkRecordLength, DosFile::kReadWrite);
  const std::int64_t count = workCopy.WholeCount();
  struct Planned {
    HeldFile file;
    std::int64_t record;
  };
  std::vector<Planned> planned;
  std::vector<HeldFile> held;
  bool journaled = true;
  // Notes the planned holds and makes them.
  const std::string sourceListHost = HostOf(dos, sourceListPath);
  auto hold = [&] {
    std::vector<HoldStep> steps;
    for (const Planned& p : planned) steps.push_back({p.file.host, p.file.held, sourceListHost, p.file.line});
    journaled = journaled && NoteHolds(dos, operation, steps) == 0;
    // The files of one go share their folder: it is tested once for them.
    HeldFolderTest folderTest;
    for (Planned& p : planned) {
      if (!journaled) {
        KeepEntry(workCopy, p.record, count);
        dialogue.tell({PassEvent::kNotJournaled, p.file.name});
        continue;
      }
      // A file held is out of the way; only one that was not (gone meanwhile, or
      // refused) is looked for again.
      if (WithFailureExpected(dos, [&] { return HoldFile(dos, p.file.path, p.file.host, p.file.held, &folderTest); })) {
        held.push_back(std::move(p.file));
        continue;
      }
      if (FileSurelyAbsent(dos, p.file.path)) {
        dialogue.tell({PassEvent::kDropped, p.file.name});
        continue;
      }
      KeepEntry(workCopy, p.record, count);
      dialogue.tell({PassEvent::kNotDeletable, p.file.name});
    }
    planned.clear();
  };
  for (std::int64_t n = 1; n <= count; ++n) {
    const ListRecord record = ReadListRecord(workCopy, n);
    if (record.mark != mark::kDelete || !IsFileLine(record.text)) continue;
    const std::string name = FileNameOf(record.text);
    const std::string path = sourceDirectory + name;
    if (!IsListFileName(name)) continue;
    if (!FileExists(dos, path)) {
      // Only a file that is surely gone loses its line unasked: a folder that
      // cannot be read says nothing about it.
      if (FileSurelyAbsent(dos, path))
        dialogue.tell({PassEvent::kDropped, name});
      else
        KeepEntry(workCopy, n, count);
      continue;
    }
    if (!dialogue.confirm(name)) continue;
    const auto line = whole.find(n);
    HeldFile file{name, path, "", "", line == whole.end() ? record.text : line->second, "", {}};
    // The held name's folder is noted with the hold, before the file is held.
    journaled = journaled && WithFailureExpected(dos, [&] {
                  return PlanHold(dos, path, file.host, file.held, HeldPlaceNote::kWithTheHold);
                });
    planned.push_back({std::move(file), n});
    if (dialogue.asksEachFile) hold();
  }
  hold();
  workCopy.Close();
  return held;
}

}  // namespace

void MoveMarkedFiles(DosWorld& dos, const std::string& sourceListPath, const std::string& sourceDirectory,
                     const PassTarget& target, const PassDialogue& dialogue) {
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
  // shown is left alone with every file, and so is one that cannot be replaced.
  WholeLines whole;
  MovePass pass{dos, sourceListPath, sourceDirectory, target, dialogue, {}, {}};
  bool started =
      WithFailureExpected(dos, 10, [&] { return ReadMarkedLines(dos, sourceListPath, workCopy, mark::kMove, whole); });
  if (!started) dialogue.tell({PassEvent::kSourceChanged, ""});
  started = started && BeginPass(dos, "move", sourceListPath, dialogue, pass.operation);
  bool carry = false;
  for (std::int64_t n = 1; n <= count; ++n) {
    ListRecord record = ReadListRecord(workCopy, n);
    if (record.mark != mark::kMove) continue;
    if (IsFileLine(record.text)) {
      carry = false;
      const std::string name = FileNameOf(record.text);
      if (started && dialogue.confirm(name)) carry = pass.MoveOne(workCopy, n, count, name, whole);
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
  if (!started) return;

  FlushHeldNames(dos, pass.moved);
  ListWrite written = ListWrite::kFailed;
  WithFailureExpected(dos, 10, [&] {
    written = RewriteList(dos, sourceListPath, [](const ListRecord& r) { return r.mark != mark::kMove; });
  });
  pass.Finish(written);

  // What could not go keeps its lines in the source list.
  for (std::int64_t n = 1; n <= count; ++n) {
    ListRecord record = ReadListRecord(workCopy, n);
    if (record.mark != mark::kMove) continue;
    record.mark = written == ListWrite::kWritten ? mark::kMoved : mark::kKept;
    WriteListRecord(workCopy, n, record);
  }
  workCopy.Close();
}

void DeleteMarkedFiles(DosWorld& dos, const std::string& sourceListPath, const std::string& sourceDirectory,
                       const PassDialogue& dialogue) {
  // The lines of the files to delete, whole, as the list holds them: a list
  // changed since it was shown, or one that cannot be replaced, is left alone
  // with every file.
  WholeLines whole;
  JournalOperation operation;
  RecordFile workCopy;
  const bool read = WithFailureExpected(dos, 10, [&] {
    return workCopy.Open(dos, WorkCopyFile(dos), kWorkRecordLength, DosFile::kRead) &&
           ReadMarkedLines(dos, sourceListPath, workCopy, mark::kDelete, whole);
  });
  workCopy.Close();
  if (!read) dialogue.tell({PassEvent::kSourceChanged, ""});
  if (!read || !BeginPass(dos, "delete", sourceListPath, dialogue, operation)) {
    EmptyWorkCopy(dos);
    return;
  }
  // The questions come first and the list is rewritten at the end in one go, so an
  // interrupted pass leaves it whole.
  const std::vector<HeldFile> held =
      HoldFilesOfMarkedLines(dos, sourceListPath, sourceDirectory, whole, operation, dialogue);
  FlushHeldNames(dos, held);
  // A failure here (an error of the disk) goes to the failure path; the end of
  // the run then puts the held files in order by the journal.
  const ListWrite written = RewriteList(dos, sourceListPath, [](const ListRecord& record) {
    return record.mark != mark::kDelete && record.mark != mark::kMoved;
  });
  // What could not be put in order stays in the journal, for the end of the run
  // or the next start.
  bool inOrder = true;
  for (const HeldFile& file : held) {
    if (written != ListWrite::kWritten && StillListed(dos, sourceListPath, file.line)) {
      inOrder = Restore(file) && inOrder;
      continue;
    }
    inOrder = ReleaseHeldFile(file.held) == 0 && inOrder;
    dialogue.tell({PassEvent::kDeleted, file.name});
  }
  if (written != ListWrite::kWritten)
    dialogue.tell(
        {written == ListWrite::kFailed ? PassEvent::kSourceFailed : PassEvent::kSourceLeftAlone, "", true, written});
  if (inOrder) EndOperation(dos, operation);
  EmptyWorkCopy(dos);
}
