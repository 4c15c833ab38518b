#include "probo/area_table.h"

#include <algorithm>

#include "dos/dos_file.h"
#include "dos/dos_records.h"
#include "dos/dos_text.h"

bool OpenAreaTable(DosWorld& dos, const std::string& proboDir, RecordFile& table) {
  return table.Open(dos, proboDir + kAreaTableName, kAreaRecordLength, DosFile::kRead);
}

std::int16_t AreaCount(const RecordFile& table) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(table.RoundedCount(), 0, INT16_MAX));
}

AreaRecord ReadArea(RecordFile& table, std::int64_t n) {
  std::int64_t count = AreaCount(table);
  if (n > count) n = count;
  if (n < 1) n = 1;
  AreaRecord record;
  record.bytes = table.Read(n);
  record.bytes.resize(kAreaRecordLength, '\0');
  return record;
}

std::string PathValue(const std::string& field) {
  std::string text = CleanText(field);
  std::size_t blank = text.find(' ');
  if (blank != std::string::npos) text.resize(blank);
  return CleanText(text);
}

std::string DirectoryValue(const std::string& field) {
  std::string path = PathValue(field);
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}
