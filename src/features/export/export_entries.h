// The work records of the export: one per area with a name, in area order.
#pragma once

#include <string>
#include <vector>

struct DosWorld;

struct ExportEntry {
  std::string text;     // the first 73 characters of the cleaned area name
  bool marked = false;  // "*" in the work record
  int area = 0;         // area number in filecfg.pro
};

// The entries of ProboDir + "filecfg.pro" (which must exist).
std::vector<ExportEntry> ReadExportEntries(DosWorld& dos, const std::string& proboDir);

// The list line: "[0007]  " and the first 59 characters of the entry's text, 67 wide.
std::string ExportListLine(const ExportEntry& entry);

// Writes, for the marked entries in area order, the download paths to
// programDir + "pb-file.dir", the file-list paths to "pb-bbs.dir" and both to
// "Filebbs.dat", each line ended by CR LF. Each file is replaced whole.
void WriteExportFiles(DosWorld& dos, const std::vector<ExportEntry>& entries, const std::string& proboDir,
                      const std::string& programDir);
