// The screen pieces both area sorts share: the message window and the name line.
#pragma once

#include <cstddef>
#include <string>

struct DosWorld;

// The window of the message boxes (rows 8-15, columns 20-60, 0 on 3).
void DrawSortWindow();
// For a missing table the notice that names it (missingLine first); for a table
// of more records than four digits can number a notice that it is not sorted;
// otherwise the question "Sortieren starten ?". True when the sort is to run.
bool ConfirmAreaSort(DosWorld& dos, const std::string& table, std::size_t recordLength, const std::string& missingLine);
// How often a sort reads a table again that someone else changed while it ran.
inline constexpr int kSortReadings = 3;
// The notice that the table changed during every reading and stays as it was.
void ReportTableChangedDuringSort(const std::string& tableName);
// True for a table of more records than the sort records can number (9999).
bool TooManyAreasToSort(DosWorld& dos, const std::string& table, std::size_t recordLength);
// 36 blanks centred on row, then the first 36 characters of text centred on it.
void ShowCentredName(const std::string& text, int row);
