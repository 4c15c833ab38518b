#include "probo/file_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/failure.h"

namespace {

constexpr std::size_t kBlock = 1 << 20;

// Cuts or pads the text to the full width, so that the mark lands at offset 160 and the next
// record is not touched.
std::string RecordBytes(const std::string& line, char markByte) {
  std::string bytes = line.substr(0, std::min(line.size(), kListLineWidth));
  bytes.resize(kListLineWidth, ' ');
  bytes += markByte;
  return bytes;
}

}  // namespace

std::string WorkCopyFile() { return WorkFilePath("files.tmp"); }

void DeleteWorkCopy() {
  const std::string path = WorkCopyFile();
  if (FileExists(path)) DeleteFile(path);
}

std::int64_t LoadWorkCopy(const std::string& listPath) {
  DeleteWorkCopy();
  DosFile out;
  if (!out.Open(WorkCopyFile(), DosFile::kCreateNew)) return 0;
  LineReader list;
  std::int64_t records = 0;
  std::string buffer;
  buffer.reserve(kBlock + kWorkRecordLength);
  auto add = [&](const std::string& line) {
    const std::size_t used = std::min(line.size(), kListLineWidth);
    buffer.append(line, 0, used);
    buffer.append(kListLineWidth - used, ' ');
    buffer += mark::kNone;
    ++records;
    if (buffer.size() >= kBlock) {
      out.Write(buffer);
      buffer.clear();
    }
  };
  if (list.Open(listPath)) {
    std::string line;
    while (list.Next(line)) add(line);
    list.Close();
  }
  do add("");
  while (records < kMinimumWorkRecords);
  out.Write(buffer);
  const std::int64_t count = static_cast<std::int64_t>(out.Size() / kWorkRecordLength);
  out.Close();
  return count;
}

ListRecord ReadListRecord(RecordFile& workCopy, std::int64_t n) {
  const std::string bytes = workCopy.Read(n);
  ListRecord record;
  record.text = bytes.substr(0, kListLineWidth);
  record.text.resize(kListLineWidth, ' ');
  // A record too short to hold its mark byte reads as unmarked.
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

bool RewriteList(const std::string& listPath, const std::function<bool(const ListRecord&)>& keep) {
  RecordFile workCopy;
  if (!workCopy.Open(WorkCopyFile(), kWorkRecordLength, DosFile::kRead)) return false;
  ReplacementFile list;
  if (!list.Open(listPath)) return false;
  const std::int64_t count = workCopy.WholeCount();
  std::string buffer;
  for (std::int64_t n = 1; n <= count; ++n) {
    const ListRecord record = ReadListRecord(workCopy, n);
    if (!keep(record)) continue;
    const std::string line = ListLineOf(record.text);
    if (line.empty()) continue;
    buffer += line + "\r\n";
    if (buffer.size() >= kBlock) {
      if (!list.Write(buffer)) return false;
      buffer.clear();
    }
  }
  if (!list.Write(buffer)) return false;
  return list.Commit();
}

bool AppendListLines(const std::string& listPath, const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  for (const std::string& text : texts) {
    std::string line = ListLineOf(text);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return AppendListText(listPath, lines);
}

bool AppendListText(const std::string& listPath, const std::vector<std::string>& lines) {
  ReplacementFile list;
  if (!list.Open(listPath)) return false;
  if (FileExists(listPath)) {
    DosFile old;
    if (!old.Open(listPath, DosFile::kRead)) return false;
    const std::uint64_t size = old.Size();
    std::uint64_t done = 0;
    std::string block(kBlock, '\0');
    char lastByte = '\n';
    bool ended = false;
    while (done < size && !ended) {
      const std::size_t got = old.Read(block.data(), block.size());
      if (got == 0) break;
      done += got;
      // The text ends at its first Ctrl-Z; lines added behind it would be hidden
      // from every reader, so the old text is carried only up to it.
      std::size_t keepBytes = got;
      const void* eof = std::memchr(block.data(), '\x1a', got);
      if (eof != nullptr) {
        keepBytes = static_cast<std::size_t>(static_cast<const char*>(eof) - block.data());
        ended = true;
      }
      if (keepBytes > 0) {
        if (!list.Write(block.substr(0, keepBytes))) return false;
        lastByte = block[keepBytes - 1];
      }
    }
    old.Close();
    if (lastByte != '\n' && lastByte != '\r' && !list.Write("\r\n")) return false;
  }
  std::string added;
  for (const std::string& line : lines) added += line + "\r\n";
  if (!list.Write(added)) return false;
  return list.Commit();
}

bool AppendListLine(const std::string& listPath, const std::string& text) {
  return AppendListLines(listPath, {text});
}
