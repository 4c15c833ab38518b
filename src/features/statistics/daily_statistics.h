// The daily statistics of callers, use time and telephone charges.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/setup/program_settings.h"
#include "features/statistics/caller_log.h"

struct DosWorld;

struct ChargeFigures {
  double count = 0;  // the charge units of the record
  double lastCall = 0;
  double today = 0;  // the day's charges when the record is of that day, else 0
  double total = 0;
  std::string file;  // the DOS path of the charge file they were read from
};

// What the statistics window shows; a figure whose file is missing is left out.
struct DailyFigures {
  bool found = false;  // the caller log binlog.pb is there
  std::string date;    // dd.mm.yyyy
  std::optional<std::string> lastCaller;
  std::optional<std::int64_t> users;
  std::optional<ChargeFigures> charges;
  std::optional<std::int64_t> callersInTotal;
  int callersToday = 0;
  std::int64_t useSeconds = 0;
  std::vector<std::string> dayLog;  // the newest call first, at least 5 lines (blank ones after the calls)
  std::vector<LoggedCall> calls;    // the calls of the day log, the newest first
};

// The figures of the day date (dd.mm.yyyy). The caller log is read from its end
// back to the first call of another day; with skipLaterDays calls of days after
// date are passed over first, so an earlier day can be asked for.
// The board's files are read from proboDir; a charge file it lacks from programDir.
// progress hears now and then how many records of the log were read, of how many.
using LogProgress = std::function<void(std::int64_t read, std::int64_t records)>;
DailyFigures GatherDailyFigures(DosWorld& dos, const std::string& proboDir, const std::string& programDir,
                                const std::string& date, bool skipLaterDays = false, const LogProgress& progress = {});

// The statistics of today, which they take afresh into settings.todayText.
void ShowDailyStatistics(DosWorld& dos, Settings& settings);
