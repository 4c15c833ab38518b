// The sort oracle both area-sort targets share: the table as the board counts its
// records, and the order the sort must give them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dos/dos_text.h"

// The records of a table file: length / size rounded, a half to even; a partial
// last record padded with zero bytes.
inline std::vector<std::string> TableRecords(const std::string& bytes, std::size_t length) {
  std::size_t whole = bytes.size() / length, rest = bytes.size() % length;
  if (2 * rest > length || (2 * rest == length && whole % 2 == 1)) ++whole;
  std::vector<std::string> records;
  for (std::size_t n = 0; n < whole; ++n) {
    std::string record = bytes.substr(std::min(bytes.size(), n * length), length);
    record.resize(length, '\0');
    records.push_back(record);
  }
  return records;
}

// The sort key of a record: grouping byte as three digits, the cleaned name cut or
// padded to width, the old number as four digits. Bytes compare unsigned.
inline std::string SortKey(const std::string& record, std::size_t nameOffset, std::size_t nameLength, std::size_t width,
                           std::size_t groupingOffset, std::size_t number) {
  return LeadingZeros(static_cast<unsigned char>(record[groupingOffset]), 3) +
         PadOrCut(CleanText(record.substr(nameOffset, nameLength)), width) + LeadingZeros(number, 4);
}

// records[from..] with a name, ordered by their keys.
inline std::vector<std::string> SortedNamed(const std::vector<std::string>& records, std::size_t from,
                                            std::size_t nameOffset, std::size_t nameLength, std::size_t width,
                                            std::size_t groupingOffset) {
  std::vector<std::pair<std::string, std::string>> keyed;
  for (std::size_t i = from; i < records.size(); ++i) {
    if (CleanText(records[i].substr(nameOffset, nameLength)).empty()) continue;
    keyed.emplace_back(SortKey(records[i], nameOffset, nameLength, width, groupingOffset, i + 1), records[i]);
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> sorted;
  for (auto& [key, record] : keyed) sorted.push_back(std::move(record));
  return sorted;
}
