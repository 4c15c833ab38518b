// The export of area directories: every area with a name becomes an entry in area
// order, its list line is 67 wide, and the three export files hold exactly the
// cleaned paths of the marked areas.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "dos/dos_records.h"
#include "dos/dos_text.h"
#include "dos/dos_world.h"
#include "features/export/export_entries.h"
#include "fuzz/fuzz_support.h"
#include "probo/area_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DosWorld& dos = FuzzWorld();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteFuzzFile("filecfg.pro", bytes);
  std::vector<ExportEntry> entries = ReadExportEntries(dos, "C:\\");

  std::string downloads, lists, both;
  int previous = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ExportEntry& entry = entries[i];
    FUZZ_CHECK(entry.area > previous);
    previous = entry.area;
    std::string record = bytes.substr(std::min(size, (entry.area - 1) * kAreaRecordLength), kAreaRecordLength);
    record.resize(kAreaRecordLength, '\0');
    const std::string name = CleanText(record.substr(0, 80));
    FUZZ_CHECK(!name.empty() && entry.text == PadOrCut(name.substr(0, 73), 80));
    FUZZ_CHECK(ExportListLine(entry).size() == 67);
    entry.marked = i % 2 == 0;
    if (!entry.marked) continue;
    // A path ends at its field's terminator.
    const std::string download = CleanText(CutAtNul(record.substr(160, 80)));
    const std::string list = CleanText(CutAtNul(record.substr(80, 80)));
    downloads += download + "\r\n";
    lists += list + "\r\n";
    both += download + " " + list + "\r\n";
  }
  // No area with a name is left out.
  RecordFile table;
  FUZZ_CHECK(OpenAreaTable(dos, "C:\\", table));
  std::size_t named = 0;
  for (std::int64_t a = 1; a <= AreaCount(table); ++a) named += !CleanText(ReadArea(table, a).AreaName()).empty();
  table.Close();
  FUZZ_CHECK(named == entries.size());

  WriteExportFiles(dos, entries, "C:\\", "C:\\");
  FUZZ_CHECK(ReadFuzzFile("pb-file.dir") == downloads);
  FUZZ_CHECK(ReadFuzzFile("pb-bbs.dir") == lists);
  FUZZ_CHECK(ReadFuzzFile("Filebbs.dat") == both);
  return 0;
}
