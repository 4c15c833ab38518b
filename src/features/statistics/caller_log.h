// The caller log binlog.pb: 200-byte records, one per call, oldest first. This
// file decodes one record and gathers today's calls from the end of the log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr std::size_t kCallerRecordLength = 200;

// Dates and times of one call, as texts and as seconds since midnight.
struct LogTimes {
  std::string callDate;    // dd.mm.yy
  std::string loginTime;   // hh.mm.ss
  std::string logoutTime;  // hh.mm.ss
  std::int32_t loginSecond = 0;
  std::int32_t logoutSecond = 0;
  // Both times are times of a day (hour 0-23, minute and second 0-59); a call with
  // another time, such as hour 25 or minute 61, adds no use time.
  bool timesValid = true;
};

// One call of the day log as data: the fields its line is made of.
struct LoggedCall {
  std::int16_t firstColumnNumber = 0;  // at 101, shown as three digits in the first column
  std::string name;                    // the caller's name, whole
  std::string location;                // the caller's location, whole
  LogTimes times;
  std::int32_t lastColumnNumber = 0;  // at 97, shown in the last column
};

// The times of a caller record (shorter records count as padded with zero bytes).
LogTimes DecodeLogTimes(const std::string& record);
// Seconds of the call; a call over midnight (login after logout) gets a day added.
// 0 for a call whose times are not valid: the result lies in 0..86399.
std::int64_t UseSeconds(const LogTimes& times);
// H:MM:SS with two digits at least for each part; hours above 99 keep all digits.
std::string SecondsToClock(std::int64_t seconds);
// The caller's name (cleaned text of its field).
std::string CallerName(const std::string& record);
// The fields of a call.
LoggedCall DecodeCall(const std::string& record);
// The 70-character day-log line of a call.
std::string DayLogLine(const LoggedCall& call);
// dd.mm.yy of a dd.mm.yyyy date text.
std::string ShortDate(const std::string& todayText);

struct TodaysCalls {
  int callers = 0;
  std::int64_t useSeconds = 0;
  std::vector<std::string> lines;  // the newest call first; never fewer than 5 lines
  std::vector<LoggedCall> calls;   // the calls of the lines, the newest first
};

// Reads records count, count - 1, ... through readRecord and gathers the calls of
// shortDate until the first record of another day. Only today's calls and one
// more record are read, whatever the length of the log.
TodaysCalls GatherTodaysCalls(std::int64_t count, const std::function<std::string(std::int64_t)>& readRecord,
                              const std::string& shortDate);
