// The daily statistics of callers, use time and telephone charges.
#pragma once

void ShowDailyStatistics();
