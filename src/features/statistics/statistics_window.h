// The window " Chronik " of the daily statistics and the places of its values.
// Private to features/statistics/.
#pragma once

#include <cstdint>
#include <string>

// The window, its labels, today's date (dd.mm.yyyy) and time, and the sunk frame
// of the log view; leaves the colours at 15 on 7.
void ShowStatisticsWindow(const std::string& todayText);

void ShowLastCaller(const std::string& name);
void ShowUsersInTotal(std::int64_t users);
// The charge record: the count in parentheses and the three charges.
void ShowCharges(double count, double lastCall, double today, double total);
void ShowCallersToday(int callers);
void ShowCallersInTotal(std::int64_t callers);
void ShowUseTime(std::int64_t seconds);
