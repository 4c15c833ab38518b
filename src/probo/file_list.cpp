#include "probo/file_list.h"
#include "dos/dos_file.h"
#include "dos/dos_paths.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/dos_work.h"

#include <algorithm>

namespace {

constexpr std::size_t kBlock = 1 << 20;

std::string RecordBytes(const std::string& line, char markByte) {
  std::string bytes = line.substr(0, std::min(line.size(), kListLineWidth));
  bytes.resize(kListLineWidth, ' ');
  bytes += markByte;
  return bytes;
}

}  // namespace

std::string WorkCopyFile(DosWorld& dos) { return WorkFilePath(dos, "files.tmp"); }

void DeleteWorkCopy(DosWorld& dos) {
  // A run that has made no work folder has no work copy either.
  if (!WorkFolderMade(dos)) return;
  const std::string path = WorkCopyFile(dos);
  if (FileExists(dos, path)) DeleteFile(dos, path);
}

// A pass leaves the work copy's file for the next list, emptied: a fresh file
// for each would cost the file system a new inode, whose search grows with the
// files the pass has just removed (one per area in a pass over many areas).
void EmptyWorkCopy(DosWorld& dos) {
  if (!WorkFolderMade(dos)) return;
  const std::string path = WorkCopyFile(dos);
  DosFile emptied;
  if (FileExists(dos, path)) emptied.Open(dos, path, DosFile::kWrite);
}

std::int64_t WriteWorkCopy(DosWorld& dos, ListLines& lines) {
  DosFile out;
  if (!out.Open(dos, WorkCopyFile(dos), DosFile::kWrite)) return 0;
  std::string buffer;
  buffer.reserve(kBlock + kWorkRecordLength);
  for (std::int64_t n = 1; n <= RecordCount(lines); ++n) {
    const ListRecord record = RecordOf(lines, n);
    buffer += record.text;
    buffer += record.mark;
    if (buffer.size() >= kBlock) {
      out.Write(buffer);
      buffer.clear();
    }
  }
  out.Write(buffer);
  const std::int64_t count = static_cast<std::int64_t>(out.Size() / kWorkRecordLength);
  out.Close();
  return count;
}

std::int64_t LoadWorkCopy(DosWorld& dos, const std::string& listPath) {
  ListLines lines = ReadListLines(dos, listPath);
  return WriteWorkCopy(dos, lines);
}

ListRecord ReadListRecord(RecordFile& workCopy, std::int64_t n) {
  const std::string bytes = workCopy.Read(n);
  ListRecord record;
  record.text = bytes.substr(0, kListLineWidth);
  record.text.resize(kListLineWidth, ' ');
  record.mark = bytes.size() > kListLineWidth ? bytes[kListLineWidth] : mark::kNone;
  return record;
}

bool WriteListRecord(RecordFile& workCopy, std::int64_t n, const ListRecord& record) {
  return workCopy.Write(n, RecordBytes(record.text, record.mark));
}

bool IsFileLine(const std::string& text) { return !text.empty() && text[0] != ' ' && text[0] != '+'; }

std::string FileNameOf(const std::string& text) { return text.substr(0, text.find(' ')); }

bool IsListFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("*?") == std::string::npos && IsPlainFileName(name);
}

std::string ListLineOf(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

bool RecordShowsLine(const ListRecord& record, const std::string& text) {
  const std::size_t used = std::min(text.size(), kListLineWidth);
  return record.text.compare(0, used, text, 0, used) == 0 &&
         record.text.find_first_not_of(' ', used) == std::string::npos;
}

bool AppendListLine(DosWorld& dos, const std::string& listPath, const std::string& text) {
  return AppendListLines(dos, listPath, {text});
}
