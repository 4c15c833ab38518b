#include "sorting/area_table_sort.h"

#include <cstdlib>

#include "platform/dos_fs.h"
#include "screen/deferred_line.h"
#include "screen/text_screen.h"
#include "sorting/area_sort_screen.h"
#include "sorting/record_cache.h"
#include "sorting/table_replacement.h"

namespace {
constexpr std::size_t kWriteBlock = 64 * 1024;
}

void WriteSortRecords(const AreaTableSort& sort, const std::string& work) {
  RecordFile areas;
  areas.Open(sort.table, sort.recordLength);
  DosFile sortFile;
  sortFile.Open(work, DosFile::kWrite);
  std::int64_t n = areas.RoundedCount();
  DeferredLine nameLine([](const std::string& name) { ShowCentredName(name, 13); });
  std::string pending;
  for (std::int64_t a = 1; a <= n; ++a) {
    std::string area = areas.Read(a);
    std::string name = sort.cleanName(area);
    std::optional<std::string> key = sort.sortRecord(area, name, a);
    if (!key) continue;
    pending += *key;
    if (pending.size() >= kWriteBlock) {
      sortFile.Write(pending);
      pending.clear();
    }
    nameLine.Show(name);
  }
  nameLine.Finish();
  sortFile.Write(pending);
}

void RebuildTable(const AreaTableSort& sort, const std::string& work, const std::string& backup) {
  TableReplacement replacement;
  replacement.Begin(sort.table);
  {
    // The old records are wanted in the new order: a block cache keeps that from
    // costing one read each.
    RecordCache areas;
    areas.Open(sort.table, sort.recordLength, false);
    RecordFile sorted;
    sorted.Open(work, sort.sortRecordLength);
    std::int64_t m = sorted.RoundedCount();
    DeferredLine nameLine([](const std::string& name) { ShowCentredName(name, 13); });
    PrintCentered(std::string(36, ' '), 12);
    PrintCentered(std::string(36, ' '), 14);
    for (std::int64_t k = 1; k <= m; ++k) {
      std::string key = sorted.Read(k);
      std::int64_t a = std::atoll(key.substr(sort.sortRecordLength - 4).c_str());
      std::string area = areas.Record(a);
      nameLine.Show(sort.cleanName(area));
      if (sort.renumber) sort.renumber(area, k);
      replacement.Write(area);
    }
    nameLine.Finish();
  }
  DeleteFile(work);
  replacement.Finish(backup);
}
