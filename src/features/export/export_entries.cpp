#include "features/export/export_entries.h"

#include "dos/dos_records.h"
#include "dos/dos_replacement.h"
#include "dos/dos_text.h"
#include "probo/area_table.h"

std::vector<ExportEntry> ReadExportEntries(DosWorld& dos, const std::string& proboDir) {
  std::vector<ExportEntry> entries;
  RecordFile table;
  if (!OpenAreaTable(dos, proboDir, table)) return entries;
  const std::int64_t count = AreaCount(table);
  for (std::int64_t a = 1; a <= count; ++a) {
    std::string name = CleanText(ReadArea(table, a).AreaName());
    if (!name.empty()) entries.push_back(ExportEntry{PadOrCut(name.substr(0, 73), 80), false, static_cast<int>(a)});
  }
  return entries;
}

std::string ExportListLine(const ExportEntry& entry) {
  return "[" + LeadingZeros(entry.area, 4) + "]  " + PadOrCut(entry.text, 59);
}

void WriteExportFiles(DosWorld& dos, const std::vector<ExportEntry>& entries, const std::string& proboDir,
                      const std::string& programDir) {
  std::string downloads, fileLists, both;
  RecordFile table;
  if (!OpenAreaTable(dos, proboDir, table)) return;
  for (const ExportEntry& entry : entries) {
    if (!entry.marked) continue;
    // The table is read again: an area emptied meanwhile is not exported.
    AreaRecord area = ReadArea(table, entry.area);
    if (CleanText(area.AreaName()).empty()) continue;
    // Like every other reader of the table, a path ends at its field's terminator.
    const std::string fileList = CleanText(CutAtNul(area.FileListPath()));
    const std::string download = CleanText(CutAtNul(area.DownloadPath()));
    downloads += download + "\r\n";
    fileLists += fileList + "\r\n";
    both += download + " " + fileList + "\r\n";
  }
  table.Close();
  const std::pair<const char*, const std::string*> outputs[] = {
      {"pb-file.dir", &downloads}, {"pb-bbs.dir", &fileLists}, {"Filebbs.dat", &both}};
  // All three are written and flushed before the first replaces its old file, so
  // a full disk leaves the old set whole instead of a mixed one.
  ReplacementFile files[3];
  for (int i = 0; i < 3; ++i) {
    if (!files[i].Open(dos, programDir + outputs[i].first) || !files[i].Write(*outputs[i].second) || !files[i].Flush())
      return;
  }
  for (ReplacementFile& file : files)
    if (!file.Commit()) return;
}
