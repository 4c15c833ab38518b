// The steps both area sorts share: a work file of sort records made from the
// table, and the table rebuilt in the order of the sorted work file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct AreaTableSort {
  std::string table;  // DOS path of the bulletin board's table
  std::size_t recordLength = 0;
  std::size_t sortRecordLength = 0;
  // The cleaned name of a record, shown while the sort reads and rebuilds.
  std::function<std::string(const std::string& record)> cleanName;
  // The sort record of record number n with its cleaned name, or nothing for a
  // record that is dropped.
  std::function<std::optional<std::string>(const std::string& record, const std::string& name, std::int64_t n)>
      sortRecord;
  // Changes a record before it becomes record k of the new table (may be empty).
  std::function<void(std::string& record, std::int64_t k)> renumber;
};

// Writes the sort records of the table to the work file, showing each name on row 13.
void WriteSortRecords(const AreaTableSort& sort, const std::string& work);

// Writes the records named by the sorted work file (their old numbers end each sort
// record) as the new table, puts the old table in backup and the new one in place.
void RebuildTable(const AreaTableSort& sort, const std::string& work, const std::string& backup);
