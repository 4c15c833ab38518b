#include "features/areas/area_screen.h"
#include "features/areas/file_passes.h"
#include "dos/cp437.h"
#include "dos/dos_search.h"
#include "dos/dos_file.h"
#include "dos/dos_records.h"
#include "dos/failure.h"
#include "probo/file_list.h"
#include "screen/boxes.h"
#include "screen/window.h"

namespace {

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

// Asks for each file marked "#" and deletes it on J. A file that is still there
// afterwards (read-only, immutable, on a read-only medium) keeps its entry.
void DeleteMarkedFiles(DosWorld& dos, const std::string& sourceDirectory) {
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
      if (!FileSurelyAbsent(dos, path)) KeepEntry(workCopy, n, count);
      continue;
    }
    if (!AskYesNo(name + " ", "jetzt löschen ?"_dos, "")) continue;
    if (FileExists(dos, path)) WithFailureExpected(dos, [&] { return DeleteFile(dos, path); });
    if (FileSurelyAbsent(dos, path)) continue;
    KeepEntry(workCopy, n, count);
    MessageBox(box_kind::kAnyKey, "Das File: " + name + " ", "läßt sich nicht löschen,"_dos,
               "es bleibt in der file.bbs.");
  }
  workCopy.Close();
}

}  // namespace

void DeletePass(DosWorld& dos, const std::string& sourceListPath, const std::string& sourceDirectory) {
  RepaintDesktop();
  DrawWindow(4, 5, 22, 75, 0, 7, 2, 5, 16, 0, "");

  // The questions come first and the list is rewritten at the end in one go, so an
  // interrupted pass leaves it whole.
  DeleteMarkedFiles(dos, sourceDirectory);
  const ListWrite written = RewriteList(dos, sourceListPath, [](const ListRecord& record) {
    return record.mark != mark::kDelete && record.mark != mark::kMoved;
  });
  if (written == ListWrite::kChanged || written == ListWrite::kRefused) ReportListLeftAlone(written);
  DeleteWorkCopy(dos);
}
