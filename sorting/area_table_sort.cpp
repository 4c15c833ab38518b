#include "sorting/area_table_sort.h"

#include "platform/dos_fs.h"
#include "screen/deferred.h"
#include "screen/text_screen.h"
#include "sorting/area_sort_screen.h"
#include "sorting/table_replacement.h"

namespace {

constexpr std::int64_t kAhead = 8;

// The old area number at the end of a sort record: its last four characters.
std::int64_t OldNumber(std::string_view sortRecord) {
  std::int64_t number = 0;
  for (char c : sortRecord.substr(sortRecord.size() < 4 ? 0 : sortRecord.size() - 4))
    if (c >= '0' && c <= '9') number = number * 10 + (c - '0');
  return number;
}

// Shows the name of record a on row 13; the name is cleaned only when it is drawn.
auto NameShower(const AreaTableSort& sort, RecordCache& table) {
  return [&sort, &table](std::int64_t a) {
    std::string scratch, name;
    sort.cleanName(table.RecordView(a, scratch), name);
    ShowCentredName(name, 13);
  };
}

}  // namespace

bool OpenAreaTable(const AreaTableSort& sort, RecordCache& table) {
  return table.Open(sort.table, sort.recordLength, false);
}

void WriteSortRecords(const AreaTableSort& sort, RecordCache& table, const std::string& work) {
  DosFile sortFile;
  sortFile.Open(work, DosFile::kWrite);
  std::int64_t n = table.RoundedCount();
  Deferred<std::int64_t> nameLine(NameShower(sort, table));
  std::string scratch, pending;
  for (std::int64_t a = 1; a <= n; ++a) {
    if (!sort.appendSortRecord(table.RecordView(a, scratch), a, pending)) continue;
    WriteWholeBlocks(sortFile, pending);
    nameLine.Show(a);
  }
  nameLine.Finish();
  sortFile.Write(pending);
}

bool RebuildTable(const AreaTableSort& sort, RecordCache& table, const std::string& work,
                  const std::string& backup) {
  TableReplacement replacement;
  replacement.Begin(sort.table, table.Identity());
  {
    RecordCache sorted;
    sorted.Open(work, sort.sortRecordLength, false);
    std::int64_t m = sorted.RoundedCount();
    Deferred<std::int64_t> nameLine(NameShower(sort, table));
    PrintCentered(std::string(36, ' '), 12);
    PrintCentered(std::string(36, ' '), 14);
    std::string keyScratch, areaScratch, renumbered;
    for (std::int64_t k = 1; k <= m; ++k) {
      std::int64_t a = OldNumber(sorted.RecordView(k, keyScratch));
      // The old records are wanted all over the table: one a few steps ahead is
      // loaded while this one is copied.
      if (k + kAhead <= m) table.Prefetch(OldNumber(sorted.RecordView(k + kAhead, keyScratch)));
      std::string_view area = table.RecordView(a, areaScratch);
      nameLine.Show(a);
      if (sort.renumber) {
        renumbered.assign(area);
        sort.renumber(renumbered, k);
        area = renumbered;
      }
      replacement.Write(area);
    }
    nameLine.Finish();
  }
  DeleteFile(work);
  return replacement.Finish(backup) || !replacement.TableChanged();
}
