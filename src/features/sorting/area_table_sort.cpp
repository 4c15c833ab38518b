#include "features/sorting/area_table_sort.h"

#include "features/sorting/area_sort_screen.h"
#include "features/sorting/table_replacement.h"
#include "screen/deferred.h"
#include "screen/text_screen.h"

namespace {

constexpr std::int64_t kAhead = 8;

// Shows the name of record a on row 13; the name is cleaned only when it is drawn.
auto NameShower(const AreaTableSort& sort, RecordCache& table) {
  return [&sort, &table](std::int64_t a) {
    std::string scratch, name;
    sort.cleanName(table.RecordView(a, scratch), name);
    ShowCentredName(name, 13);
  };
}

}  // namespace

bool OpenAreaTable(DosWorld& dos, const AreaTableSort& sort, RecordCache& table) {
  return table.Open(dos, sort.table, sort.recordLength, false);
}

SortRecords MakeSortRecords(const AreaTableSort& sort, RecordCache& table) {
  const std::int64_t n = table.RoundedCount();
  const std::size_t length = sort.sortRecordLength;
  SortRecords records{std::unique_ptr<char[]>(new char[static_cast<std::size_t>(n) * length + 1]), 0, {}};
  records.numbers.reserve(static_cast<std::size_t>(n));
  Deferred<std::int64_t> nameLine(NameShower(sort, table));
  std::string scratch;
  for (std::int64_t a = 1; a <= n; ++a) {
    // The table has just been written by someone else, so its records are rarely in
    // this processor's cache: the one a few steps ahead is loaded while this one is read.
    if (a + kAhead <= n) table.Prefetch(a + kAhead);
    if (!sort.makeSortRecord(table.RecordView(a, scratch), a, records.bytes.get() + records.count * length)) continue;
    ++records.count;
    records.numbers.push_back(static_cast<std::uint32_t>(a));
    nameLine.Show(a);
    if (sort.progress) sort.progress(SortStep::kReading, a, n);
  }
  nameLine.Finish();
  return records;
}

bool RebuildTable(DosWorld& dos, const AreaTableSort& sort, RecordCache& table, const SortRecords& records,
                  const std::vector<std::uint32_t>& order, const std::string& backup) {
  TableReplacement replacement;
  replacement.Begin(dos, sort.table, table.Identity());
  const std::int64_t m = static_cast<std::int64_t>(order.size());
  auto oldNumber = [&](std::int64_t k) { return records.numbers[order[static_cast<std::size_t>(k - 1)]]; };
  replacement.Expect(static_cast<std::size_t>(m));
  Deferred<std::int64_t> nameLine(NameShower(sort, table));
  PrintCentered(std::string(36, ' '), 12);
  PrintCentered(std::string(36, ' '), 14);
  // A mapped table's records go to the new table as they lie, not read here.
  const bool copies = sort.renumber || !table.ViewsLast();
  std::string areaScratch, renumbered;
  for (std::int64_t k = 1; k <= m; ++k) {
    std::int64_t a = oldNumber(k);
    // The old records are wanted all over the table: one a few steps ahead is
    // loaded while this one is copied.
    if (copies && k + kAhead <= m) table.Prefetch(oldNumber(k + kAhead));
    std::string_view area = table.RecordView(a, areaScratch);
    nameLine.Show(a);
    if (sort.progress) sort.progress(SortStep::kWriting, k, m);
    if (sort.renumber) {
      renumbered.assign(area);
      sort.renumber(renumbered, k);
      replacement.Write(renumbered);
    } else if (!copies && area.data() != areaScratch.data()) {
      replacement.WriteLasting(area);
    } else {
      replacement.Write(area);
    }
  }
  nameLine.Finish();
  if (sort.progress) sort.progress(SortStep::kSaving, m, m);
  return replacement.Finish(backup) || !replacement.TableChanged();
}
