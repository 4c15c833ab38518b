#include "statistics/daily_statistics.h"

#include <algorithm>

#include "platform/dos_fs.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"
#include "state/program_state.h"
#include "state/today_text.h"
#include "statistics/caller_log.h"
#include "statistics/record_fields.h"
#include "statistics/scroll_log.h"
#include "statistics/statistics_window.h"

namespace {

constexpr std::size_t kUserRecordLength = 1016;
constexpr std::size_t kChargeRecordLength = 38;
constexpr std::size_t kTimeLogRecordLength = 345;

void ShowUsers(const std::string& path) {
  if (!FileExists(path)) return;
  RecordFile users;
  if (!users.Open(path, kUserRecordLength)) return;
  std::int64_t count = users.RoundedCount();
  users.Close();
  ShowUsersInTotal(count);
}

// The charge file is written by another program while the board runs; it is read
// once and closed again at once.
void ShowChargeRecord(const std::string& path) {
  if (!FileExists(path)) return;
  BuildTodayText();
  RecordFile charges;
  if (!charges.Open(path, kChargeRecordLength)) return;
  if (charges.RoundedCount() < 1) return;
  std::string record = charges.Read(1);
  charges.Close();
  double today = FieldAt(record, 28, 10) == State.TodayText ? DoubleAt(record, 8) : 0.0;
  ShowCharges(Int32At(record, 24), DoubleAt(record, 0), today, DoubleAt(record, 16));
}

// The total of callers from the time log; left out when the log is missing or empty.
void ShowTotalCallers(const std::string& path) {
  if (!FileExists(path)) return;
  RecordFile timeLog;
  if (!timeLog.Open(path, kTimeLogRecordLength)) return;
  if (timeLog.RoundedCount() < 1) return;
  std::string record = timeLog.Read(1);
  timeLog.Close();
  ShowCallersInTotal(Int32At(record, 341));
}

}  // namespace

void ShowDailyStatistics() {
  const std::string& dir = State.ProboDir;
  if (!FileExists(dir + "binlog.pb")) {
    MessageBox(box_kind::kAnyKey, "Kann die Probo-Dateien nicht finden.",
               "Umgebungsvariable z.b. PB=C:\\PB setzen", "oder DAVAzad aus Probo-Dir starten");
    return;
  }
  RecordFile callerLog;
  if (!callerLog.Open(dir + "binlog.pb", kCallerRecordLength)) return;
  const std::int64_t count = callerLog.RoundedCount();
  BuildTodayText();
  const std::string shortDate = ShortDate(State.TodayText);

  ShowStatisticsWindow();
  if (count >= 1) ShowLastCaller(CallerName(callerLog.Read(count)));
  ShowUsers(dir + "msgbase\\users.bbs");
  // The charge file belongs to the board's directory; a board that keeps it beside
  // this program's own files has it in the program directory.
  ShowChargeRecord(FileExists(dir + "zeptele.dat") ? dir + "zeptele.dat" : State.ProgramDir + "zeptele.dat");
  ShowTotalCallers(dir + "TIMELOG.PRO");

  TodaysCalls today =
      GatherTodaysCalls(count, [&](std::int64_t r) { return callerLog.Read(r); }, shortDate);
  ShowCallersToday(today.callers);
  ShowUseTime(today.useSeconds);

  ScrollLog(today.lines, std::max(today.callers, 5), 70, 16, 20, 5, 0, 7);
  SetColour(7, 0);
}
