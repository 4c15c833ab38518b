#include "export/export_entries.h"

#include <algorithm>

#include "platform/dos_fs.h"
#include "platform/dos_text.h"

namespace {

std::string Field(const std::string& record, std::size_t offset) { return CleanText(record.substr(offset, 80)); }

}  // namespace

std::vector<ExportEntry> ReadExportEntries(const std::string& areaTablePath) {
  std::vector<ExportEntry> entries;
  RecordFile table;
  if (!table.Open(areaTablePath, kAreaRecordLength)) return entries;
  const std::int64_t count = table.RoundedCount();
  for (std::int64_t a = 1; a <= count; ++a) {
    std::string name = Field(table.Read(a), 0);
    if (!name.empty()) entries.push_back(ExportEntry{PadOrCut(name.substr(0, 73), 80), false, static_cast<int>(a)});
  }
  return entries;
}

std::string ExportListLine(const ExportEntry& entry) {
  return "[" + LeadingZeros(entry.area, 4) + "]  " + PadOrCut(entry.text, 59);
}

void WriteExportFiles(const std::vector<ExportEntry>& entries, const std::string& areaTablePath,
                      const std::string& programDir) {
  std::string downloads, fileLists, both;
  RecordFile table;
  if (!table.Open(areaTablePath, kAreaRecordLength)) return;
  for (const ExportEntry& entry : entries) {
    if (!entry.marked) continue;
    // The table is read again: an area emptied meanwhile is not exported.
    std::string record = table.Read(entry.area);
    if (Field(record, 0).empty()) continue;
    const std::string fileList = Field(record, 80);
    const std::string download = Field(record, 160);
    downloads += download + "\r\n";
    fileLists += fileList + "\r\n";
    both += download + " " + fileList + "\r\n";
  }
  table.Close();
  const std::pair<const char*, const std::string*> outputs[] = {
      {"pb-file.dir", &downloads}, {"pb-bbs.dir", &fileLists}, {"Filebbs.dat", &both}};
  for (const auto& [name, text] : outputs) {
    ReplacementFile file;
    if (!file.Open(programDir + name) || !file.Write(*text) || !file.Commit()) return;
  }
}
