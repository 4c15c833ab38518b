#include "features/statistics/caller_log.h"

#include "dos/dos_text.h"
#include "features/statistics/record_fields.h"

namespace {

std::string TwoDigitTriple(const std::string& record, std::size_t offset) {
  return LeadingZeros(ByteAt(record, offset), 2) + "." + LeadingZeros(ByteAt(record, offset + 1), 2) + "." +
         LeadingZeros(ByteAt(record, offset + 2), 2);
}

bool IsTimeOfDay(const std::string& record, std::size_t offset) {
  return ByteAt(record, offset) <= 23 && ByteAt(record, offset + 1) <= 59 && ByteAt(record, offset + 2) <= 59;
}

std::int32_t SecondOfDay(const std::string& record, std::size_t offset) {
  return ByteAt(record, offset) * 3600 + ByteAt(record, offset + 1) * 60 + ByteAt(record, offset + 2);
}

// The decimal text with its sign position (a blank for positive numbers),
// right-aligned in six columns and cut to six when longer.
std::string SignedSixColumns(std::int32_t value) {
  std::string text = (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -static_cast<std::int64_t>(value) : value);
  if (text.size() >= 6) return text.substr(0, 6);
  return std::string(6 - text.size(), ' ') + text;
}

}  // namespace

LogTimes DecodeLogTimes(const std::string& record) {
  LogTimes t;
  t.callDate = TwoDigitTriple(record, 0);
  t.loginTime = TwoDigitTriple(record, 3);
  t.logoutTime = TwoDigitTriple(record, 6);
  t.loginSecond = SecondOfDay(record, 3);
  t.logoutSecond = SecondOfDay(record, 6);
  t.timesValid = IsTimeOfDay(record, 3) && IsTimeOfDay(record, 6);
  return t;
}

std::int64_t UseSeconds(const LogTimes& times) {
  if (!times.timesValid) return 0;
  std::int64_t seconds = static_cast<std::int64_t>(times.logoutSecond) - times.loginSecond;
  if (times.loginSecond > times.logoutSecond) seconds += 86400;
  return seconds;
}

std::string SecondsToClock(std::int64_t seconds) {
  std::int64_t hours = seconds / 3600;
  std::int64_t minutes = (seconds - hours * 3600) / 60;
  std::int64_t rest = seconds - hours * 3600 - minutes * 60;
  auto part = [](std::int64_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
  };
  return part(hours) + ":" + part(minutes) + ":" + part(rest);
}

std::string CallerName(const std::string& record) { return FieldAt(record, 9, 36); }

LoggedCall DecodeCall(const std::string& record) {
  return LoggedCall{Int16At(record, 101), CallerName(record), FieldAt(record, 45, 26), DecodeLogTimes(record),
                    Int32At(record, 97)};
}

std::string DayLogLine(const LoggedCall& call) {
  std::string number = std::to_string(static_cast<int>(call.firstColumnNumber) + 1000);
  if (number.size() > 3) number = number.substr(number.size() - 3);
  return PadOrCut(number, 3) + " " + PadOrCut(call.name, 20) + " " + PadOrCut(call.location, 20) + " " +
         call.times.loginTime + "-" + call.times.logoutTime + " " + SignedSixColumns(call.lastColumnNumber);
}

std::string ShortDate(const std::string& todayText) {
  // dd.mm.yyyy: day, month and the last two digits of the year.
  if (todayText.size() < 10) return todayText;
  return todayText.substr(0, 6) + todayText.substr(8, 2);
}

TodaysCalls GatherTodaysCalls(std::int64_t count, const std::function<std::string(std::int64_t)>& readRecord,
                              const std::string& shortDate) {
  TodaysCalls today;
  for (std::int64_t r = count; r >= 1; --r) {
    LoggedCall call = DecodeCall(readRecord(r));
    if (call.times.callDate != shortDate) break;
    ++today.callers;
    today.useSeconds += UseSeconds(call.times);
    today.lines.push_back(DayLogLine(call));
    today.calls.push_back(std::move(call));
  }
  // The view always has five lines; the first ones are blank when there were fewer calls.
  while (today.lines.size() < 5) today.lines.push_back(std::string(50, ' '));
  return today;
}
