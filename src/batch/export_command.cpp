// davazad export AREA...: the three export files for the areas named, as the
// export menu writes them with those areas marked.
#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "features/export/export_entries.h"

int RunExport(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  if (arguments.words.empty()) {
    out.Error(arguments.command, "welche Areas? Hilfe: davazad export --help");
    return exit_status::kUsage;
  }
  int status = 0;
  const auto areas = BatchAreas(dos, arguments, out, arguments.words, status);
  if (!areas) return status;
  std::vector<ExportEntry> entries = ReadExportEntries(dos, arguments.settings.proboDir);
  for (int area : *areas) {
    bool found = false;
    for (ExportEntry& entry : entries)
      if (entry.area == area) found = entry.marked = true;
    if (!found) {
      out.Error(arguments.command, "Area " + std::to_string(area) + " ist leer (ohne Namen)");
      return exit_status::kUsage;
    }
  }
  WriteExportFiles(dos, entries, arguments.settings.proboDir, arguments.settings.programDir);
  for (const ExportEntry& entry : entries)
    if (entry.marked) out.Report("exportiert: " + Shown(ExportListLine(entry)));
  out.Report("geschrieben: " + Shown(arguments.settings.programDir) + "pb-file.dir, pb-bbs.dir, Filebbs.dat");
  return exit_status::kDone;
}
