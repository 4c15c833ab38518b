// SORTDAT: sorts a file of fixed-length records in place on disk by a key at a
// fixed position, with a progress box in the middle of the screen.
// Private to features/sorting/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DosWorld;

// keyStart counts from 1. numeric: compare the leading numbers of the keys;
// descending: largest first. firstRecord 0 is taken as 1 (and set to 1).
void SORTDAT(DosWorld& dos, const std::string& fileName, int keyStart, int keyLength, int recordLength, int numeric,
             int descending, std::int16_t& firstRecord);

// The same sort, with the same swaps and progress box, on whole records held in
// memory (a part of a record at the end is left where it is).
void SortRecordsInMemory(std::string& records, int keyStart, int keyLength, int recordLength, int numeric,
                         int descending, std::int16_t& firstRecord);

// The same sort by a text key on count records at records, which stay where they
// are: the result lists their 0-based places in the order the sort ends in.
std::vector<std::uint32_t> SortOrderInMemory(const char* records, std::size_t count, int keyStart, int keyLength,
                                             int recordLength, int descending, std::int16_t& firstRecord);

// The leading number of a key text: blanks skipped, no number gives 0.
double LeadingKeyValue(const std::string& text);
