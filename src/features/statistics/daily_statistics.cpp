#include "features/statistics/daily_statistics.h"

#include <algorithm>

#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/wall_clock.h"
#include "features/statistics/caller_log.h"
#include "features/statistics/record_fields.h"
#include "features/statistics/scroll_log.h"
#include "features/statistics/statistics_window.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"

namespace {

constexpr std::size_t kUserRecordLength = 1016;
constexpr std::size_t kChargeRecordLength = 38;
constexpr std::size_t kTimeLogRecordLength = 345;

std::optional<std::int64_t> CountUsers(DosWorld& dos, const std::string& path) {
  if (!FileExists(dos, path)) return std::nullopt;
  RecordFile users;
  if (!users.Open(dos, path, kUserRecordLength)) return std::nullopt;
  return users.RoundedCount();
}

// The charge file is written by another program while the board runs; it is read
// once and closed again at once.
std::optional<ChargeFigures> ReadCharges(DosWorld& dos, const std::string& path, const std::string& date) {
  if (!FileExists(dos, path)) return std::nullopt;
  RecordFile charges;
  if (!charges.Open(dos, path, kChargeRecordLength)) return std::nullopt;
  if (charges.RoundedCount() < 1) return std::nullopt;
  std::string record = charges.Read(1);
  charges.Close();
  const double today = FieldAt(record, 28, 10) == date ? DoubleAt(record, 8) : 0.0;
  return ChargeFigures{static_cast<double>(Int32At(record, 24)), DoubleAt(record, 0), today, DoubleAt(record, 16),
                       path};
}

// The total of callers from the time log; left out when the log is missing or empty.
std::optional<std::int64_t> TotalCallers(DosWorld& dos, const std::string& path) {
  if (!FileExists(dos, path)) return std::nullopt;
  RecordFile timeLog;
  if (!timeLog.Open(dos, path, kTimeLogRecordLength)) return std::nullopt;
  if (timeLog.RoundedCount() < 1) return std::nullopt;
  std::string record = timeLog.Read(1);
  return Int32At(record, 341);
}

// yymmdd of a dd.mm.yy date, the years from 80 on counted as 19xx: ordered as the days.
std::string DayKey(const std::string& shortDate) {
  if (shortDate.size() < 8) return shortDate;
  const std::string year = shortDate.substr(6, 2);
  return (year >= "80" ? "19" : "20") + year + shortDate.substr(3, 2) + shortDate.substr(0, 2);
}

}  // namespace

DailyFigures GatherDailyFigures(DosWorld& dos, const std::string& proboDir, const std::string& programDir,
                                const std::string& date, bool skipLaterDays, const LogProgress& progress) {
  const std::string& dir = proboDir;
  DailyFigures figures;
  figures.date = date;
  if (!FileExists(dos, dir + "binlog.pb")) return figures;
  RecordFile callerLog;
  if (!callerLog.Open(dos, dir + "binlog.pb", kCallerRecordLength)) return figures;
  figures.found = true;
  std::int64_t count = callerLog.RoundedCount();
  const std::string shortDate = ShortDate(date);
  if (count >= 1) figures.lastCaller = CallerName(callerLog.Read(count));
  figures.users = CountUsers(dos, dir + "msgbase\\users.bbs");
  // The charge file belongs to the board's directory; a board that keeps it beside
  // this program's own files has it in the program directory.
  figures.charges =
      ReadCharges(dos, FileExists(dos, dir + "zeptele.dat") ? dir + "zeptele.dat" : programDir + "zeptele.dat", date);
  figures.callersInTotal = TotalCallers(dos, dir + "TIMELOG.PRO");

  // Told every so many records: a log of years holds millions.
  const std::int64_t records = count;
  const auto read = [&](std::int64_t r) {
    if (progress && (records - r) % 4096 == 0) progress(records - r, records);
    return callerLog.Read(r);
  };
  if (skipLaterDays) {
    const std::string wanted = DayKey(shortDate);
    while (count >= 1 && DayKey(DecodeLogTimes(read(count)).callDate) > wanted) --count;
  }
  TodaysCalls today = GatherTodaysCalls(count, read, shortDate);
  figures.callersToday = today.callers;
  figures.useSeconds = today.useSeconds;
  figures.dayLog = std::move(today.lines);
  figures.calls = std::move(today.calls);
  return figures;
}

void ShowDailyStatistics(DosWorld& dos, Settings& settings) {
  settings.todayText = TodayText();
  const DailyFigures figures = GatherDailyFigures(dos, settings.proboDir, settings.programDir, settings.todayText);
  if (!figures.found) {
    MessageBox(box_kind::kAnyKey, "Kann die Probo-Dateien nicht finden.", "Umgebungsvariable z.b. PB=C:\\PB setzen",
               "oder DAVAzad aus Probo-Dir starten");
    return;
  }
  ShowStatisticsWindow(settings.todayText);
  if (figures.lastCaller) ShowLastCaller(*figures.lastCaller);
  if (figures.users) ShowUsersInTotal(*figures.users);
  if (const auto& c = figures.charges) ShowCharges(c->count, c->lastCall, c->today, c->total);
  if (figures.callersInTotal) ShowCallersInTotal(*figures.callersInTotal);
  ShowCallersToday(figures.callersToday);
  ShowUseTime(figures.useSeconds);

  ScrollLog(figures.dayLog, std::max(figures.callersToday, 5),
            {.top = 16, .bottom = 20, .column = 5, .width = 70, .foreground = 0, .background = 7});
  SetColour(7, 0);
}
