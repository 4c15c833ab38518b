// Rewriting a file list after the editor's passes: the list is read again beside
// the work copy, so that every line nobody acted on goes back byte for byte.
#include <cerrno>

#include "dos/dos_file.h"
#include "dos/dos_identity.h"
#include "dos/dos_lines.h"
#include "dos/dos_paths.h"
#include "dos/dos_records.h"
#include "dos/dos_replacement.h"
#include "dos/failure.h"
#include "probo/file_list.h"

namespace {

constexpr std::size_t kBlock = 1 << 20;
constexpr int kReadings = 5;  // readings of a list that others keep changing

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// What a line of the list means to the work copy.
enum class LineCheck {
  kRecord,     // the line the record was made from: the record decides
  kNewer,      // text where the work copy shows a blank line or no line: added since
  kDifferent,  // the record shows another line: the list changed under the work copy
};

// Walks the work copy's records beside the list's lines, one record per line. After
// a move pass wrote the list, the lines of the moved records ("!") are gone from it:
// then those records are passed over.
struct RecordWalk {
  RecordFile& workCopy;
  bool movedLinesGone = false;
  std::int64_t count = workCopy.WholeCount();
  std::int64_t next = 1;

  LineCheck Check(const std::string& text, ListRecord& record) {
    do {
      if (next > count) return LineCheck::kNewer;
      record = ReadListRecord(workCopy, next++);
    } while (movedLinesGone && record.mark == mark::kMoved);
    if (IsBlank(record.text)) return IsBlank(text) ? LineCheck::kRecord : LineCheck::kNewer;
    return RecordShowsLine(record, text) ? LineCheck::kRecord : LineCheck::kDifferent;
  }
  // True when the records left over are blank: a record with text there stands
  // for a line that is gone.
  bool NothingLeft() {
    for (; next <= count; ++next) {
      const ListRecord record = ReadListRecord(workCopy, next);
      if (!IsBlank(record.text) && !(movedLinesGone && record.mark == mark::kMoved)) return false;
    }
    return true;
  }
};

enum class Attempt { kWritten, kFailed, kDifferent, kChanged };

// Reads the list once and writes the kept lines beside it.
Attempt RewriteOnce(DosWorld& dos, const std::string& listPath, RecordWalk walk,
                    const std::function<bool(const ListRecord&)>& keep) {
  LineReader list;
  if (!list.Open(dos, listPath)) return Attempt::kFailed;
  ReplacementFile out;
  if (!out.Open(dos, listPath)) return Attempt::kFailed;
  out.KeepUnchangedSince(list.Identity());
  std::string text, raw, buffer;
  std::string dropped;  // the line end of the last line dropped since the last kept one
  while (list.Next(text, raw)) {
    ListRecord record;
    const LineCheck check = walk.Check(text, record);
    if (check == LineCheck::kDifferent) return Attempt::kDifferent;
    if (IsBlank(text) || (check == LineCheck::kRecord && !keep(record))) {
      // A blank line is kept as it was where it is needed below; any other keeps only its line end.
      dropped = IsBlank(text) ? raw : "\r\n";
      continue;
    }
    // A line end of a lone CR would take the line feed that starts this line
    // (the line dropped between them ended in CR LF): an empty line stays between.
    if (!dropped.empty() && !buffer.empty() && buffer.back() == '\r' && raw.front() == '\n') buffer += dropped;
    dropped.clear();
    buffer += raw;
    if (buffer.size() >= kBlock) {
      if (!out.Write(std::string_view(buffer).substr(0, buffer.size() - 1))) return Attempt::kFailed;
      buffer.erase(0, buffer.size() - 1);
    }
  }
  if (!walk.NothingLeft()) return Attempt::kDifferent;
  buffer += raw;  // zero bytes after the last line
  buffer += list.Rest();
  if (!out.Write(buffer)) return Attempt::kFailed;
  if (out.Commit()) return Attempt::kWritten;
  return out.Changed() ? Attempt::kChanged : Attempt::kFailed;
}

}  // namespace

ListWrite CheckListReplaceable(DosWorld& dos, const std::string& listPath) {
  if (LinkCount(dos, listPath) > 1) return ListWrite::kLinked;
  // The new version is made and given up again: the folder takes it, and the
  // list may be replaced.
  ReplacementFile trial;
  return trial.Open(dos, listPath) ? ListWrite::kWritten : ListWrite::kFailed;
}

bool RefuseLinkedList(DosWorld& dos, const std::string& listPath) {
  if (LinkCount(dos, listPath) <= 1) return true;
  if (auto host = HostPath(dos, listPath)) NoteHostFailure(dos, *host, EMLINK);
  Fail(dos, failure::kAccessDenied);
  return false;
}

ListWrite RewriteList(DosWorld& dos, const std::string& listPath, const std::function<bool(const ListRecord&)>& keep) {
  if (LinkCount(dos, listPath) > 1) return ListWrite::kLinked;
  RecordFile workCopy;
  if (!workCopy.Open(dos, WorkCopyFile(dos), kWorkRecordLength, DosFile::kRead)) return ListWrite::kFailed;
  // The lines of moved records are in the list unless a move pass wrote it.
  bool movedLinesGone = false;
  for (int reading = 1; reading <= kReadings; ++reading) {
    Attempt attempt = RewriteOnce(dos, listPath, {workCopy, movedLinesGone}, keep);
    if (attempt == Attempt::kDifferent && !movedLinesGone) {
      movedLinesGone = true;
      attempt = RewriteOnce(dos, listPath, {workCopy, movedLinesGone}, keep);
    }
    switch (attempt) {
      case Attempt::kWritten: return ListWrite::kWritten;
      case Attempt::kFailed: return ListWrite::kFailed;
      case Attempt::kDifferent: return ListWrite::kChanged;
      case Attempt::kChanged: break;
    }
  }
  return ListWrite::kChanged;
}

bool ReadMarkedLines(DosWorld& dos, const std::string& listPath, RecordFile& workCopy, char markByte,
                     std::map<std::int64_t, std::string>& lines) {
  // The lines of moved records are in the list unless a move pass wrote it.
  for (const bool movedLinesGone : {false, true}) {
    lines.clear();
    LineReader list;
    if (!list.Open(dos, listPath)) return false;
    RecordWalk walk{workCopy, movedLinesGone};
    std::string text;
    bool different = false;
    while (!different && list.Next(text)) {
      ListRecord record;
      const LineCheck check = walk.Check(text, record);
      different = check == LineCheck::kDifferent;
      if (check == LineCheck::kRecord && record.mark == markByte) lines[walk.next - 1] = text;
    }
    if (!different && walk.NothingLeft()) return true;
  }
  return false;
}
