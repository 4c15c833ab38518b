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

std::string MakeSortRecords(const AreaTableSort& sort, RecordCache& table) {
  const std::int64_t n = table.RoundedCount();
  std::string records;
  records.reserve(static_cast<std::size_t>(n) * sort.sortRecordLength);
  Deferred<std::int64_t> nameLine(NameShower(sort, table));
  std::string scratch;
  for (std::int64_t a = 1; a <= n; ++a) {
    if (!sort.appendSortRecord(table.RecordView(a, scratch), a, records)) continue;
    nameLine.Show(a);
  }
  nameLine.Finish();
  return records;
}

bool RebuildTable(const AreaTableSort& sort, RecordCache& table, const std::string& sorted,
                  const std::string& backup) {
  TableReplacement replacement;
  replacement.Begin(sort.table, table.Identity());
  const std::size_t length = sort.sortRecordLength;
  const std::int64_t m = static_cast<std::int64_t>(sorted.size() / length);
  auto sortRecord = [&](std::int64_t k) { return std::string_view(sorted).substr(static_cast<std::size_t>(k - 1) * length, length); };
  replacement.Expect(static_cast<std::size_t>(m));
  Deferred<std::int64_t> nameLine(NameShower(sort, table));
  PrintCentered(std::string(36, ' '), 12);
  PrintCentered(std::string(36, ' '), 14);
  std::string areaScratch, renumbered;
  for (std::int64_t k = 1; k <= m; ++k) {
    std::int64_t a = OldNumber(sortRecord(k));
    // The old records are wanted all over the table: one a few steps ahead is
    // loaded while this one is copied.
    if (k + kAhead <= m) table.Prefetch(OldNumber(sortRecord(k + kAhead)));
    std::string_view area = table.RecordView(a, areaScratch);
    nameLine.Show(a);
    if (sort.renumber) {
      renumbered.assign(area);
      sort.renumber(renumbered, k);
      replacement.Write(renumbered);
    } else if (table.ViewsLast() && area.data() != areaScratch.data()) {
      replacement.WriteLasting(area);
    } else {
      replacement.Write(area);
    }
  }
  nameLine.Finish();
  return replacement.Finish(backup) || !replacement.TableChanged();
}
