// The steps both area sorts share: the sort records made from the table, and the
// table rebuilt in the order of the sorted records.
// Private to features/sorting/.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "features/sorting/record_cache.h"

struct DosWorld;

// How far a sort got, for a progress line where no screen is seen: the step, and
// the record of it at hand of how many.
enum class SortStep { kReading, kWriting, kSaving };
using SortProgress = std::function<void(SortStep step, std::int64_t done, std::int64_t total)>;

struct AreaTableSort {
  std::string table;  // DOS path of the bulletin board's table
  std::size_t recordLength = 0;
  std::size_t sortRecordLength = 0;
  // The cleaned name of a record, shown while the sort reads and rebuilds.
  std::function<void(std::string_view record, std::string& name)> cleanName;
  // Writes the sort record of record number n, sortRecordLength bytes, to out;
  // false for a record that is dropped (out then holds nothing of use).
  std::function<bool(std::string_view record, std::int64_t n, char* out)> makeSortRecord;
  // Changes a record before it becomes record k of the new table (may be empty).
  std::function<void(std::string& record, std::int64_t k)> renumber;
  // Told at every record read and written, and before the new table is saved (may be empty).
  SortProgress progress;
};

// The table, opened once for reading: the sort records and the new table are made
// from the same reading of it.
bool OpenAreaTable(DosWorld& dos, const AreaTableSort& sort, RecordCache& table);

// The sort records of the kept areas, sortRecordLength bytes each, in table order.
struct SortRecords {
  std::unique_ptr<char[]> bytes;  // not zeroed first: every record is written
  std::size_t count = 0;
  // The area number of each, as its last four characters give it: the rebuild
  // looks them up in this small table, not in the sort records all over memory.
  std::vector<std::uint32_t> numbers;
};

// The sort records of the table, in memory, showing each name on row 13.
SortRecords MakeSortRecords(const AreaTableSort& sort, RecordCache& table);

// Writes the records named by the sort records in the given order (0-based places
// among the sort records) as the new table, puts
// the old table in backup and the new one in place. False when someone else
// changed the table since it was opened: then it stays as it is (no backup made)
// and the sort can be run again.
bool RebuildTable(DosWorld& dos, const AreaTableSort& sort, RecordCache& table, const SortRecords& records,
                  const std::vector<std::uint32_t>& order, const std::string& backup);
