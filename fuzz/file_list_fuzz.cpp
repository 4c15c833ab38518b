// File lists (file.bbs): the work copy holds each line as the list-line rule cuts
// it (lines end at CR with an LF after it, a lone LF is text, zero bytes drop out,
// Ctrl-Z ends the text, 160 characters at most), then a blank record, 19 records
// at least; rewriting the list writes those lines back without trailing blanks.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dos/dos_records.h"
#include "dos/dos_world.h"
#include "fuzz/fuzz_support.h"
#include "probo/file_list.h"

namespace {

// The lines of a list as the rule reads them.
std::vector<std::string> ReferenceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // a line has begun (a last line needs no end)
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\x1a') break;
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    if (c == '\0') continue;
    line += c;
    open = true;
  }
  if (open) lines.push_back(line);
  return lines;
}

std::vector<std::string> NonBlank(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (line.find_first_not_of(' ') != std::string::npos) kept.push_back(line);
  return kept;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DosWorld& dos = FuzzWorld();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string list = WriteFuzzFile("file.bbs", text);
  const std::vector<std::string> lines = ReferenceLines(text);

  const std::int64_t count = LoadWorkCopy(dos, list);
  const std::int64_t expectedCount = std::max<std::int64_t>(lines.size() + 1, kMinimumWorkRecords);
  FUZZ_CHECK(count == expectedCount);
  RecordFile workCopy;
  FUZZ_CHECK(workCopy.Open(dos, WorkCopyFile(dos), kWorkRecordLength));
  FUZZ_CHECK(workCopy.WholeCount() == count && workCopy.RoundedCount() == count);
  for (std::int64_t n = 1; n <= count; ++n) {
    ListRecord record = ReadListRecord(workCopy, n);
    std::string line = n <= static_cast<std::int64_t>(lines.size()) ? lines[n - 1] : "";
    line = line.substr(0, kListLineWidth);
    FUZZ_CHECK(record.text.size() == kListLineWidth && record.mark == mark::kNone);
    FUZZ_CHECK(record.text == line + std::string(kListLineWidth - line.size(), ' '));
    if (IsFileLine(record.text)) FUZZ_CHECK(FileNameOf(record.text).find(' ') == std::string::npos);
  }
  workCopy.Close();

  // Keeping every line writes each one back as it was read (blank lines drop out,
  // but where dropping one would join a lone CR to the next line end).
  const ListWrite result = RewriteList(dos, list, [](const ListRecord&) { return true; });
  FUZZ_CHECK(result == ListWrite::kWritten);
  FUZZ_CHECK(NonBlank(ReferenceLines(ReadFuzzFile("file.bbs"))) == NonBlank(lines));
  DeleteWorkCopy(dos);
  return 0;
}
