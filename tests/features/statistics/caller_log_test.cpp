#include "features/statistics/caller_log.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/fixture/records.h"

using fixture::Call;

namespace {

Call Today(int inH, int inM, int outH, int outM) {
  Call c;
  c.day = 5, c.month = 3, c.year = 96;
  c.loginHour = inH, c.loginMinute = inM, c.logoutHour = outH, c.logoutMinute = outM;
  c.name = "Anna Anrufer", c.location = "Bonn";
  return c;
}

TodaysCalls Gather(const std::vector<Call>& calls) {
  std::vector<std::string> records;
  for (const Call& c : calls) records.push_back(fixture::CallRecord(c));
  return GatherTodaysCalls(
      static_cast<std::int64_t>(records.size()), [&](std::int64_t r) { return records.at(r - 1); }, "05.03.96");
}

}  // namespace

TEST(CallerLog, DecodesDatesAndTimes) {
  Call c = Today(14, 5, 23, 59);
  c.loginSecond = 33;
  std::string record = fixture::CallRecord(c);
  record[2] = static_cast<char>(196);  // only the last two digits of the year byte count
  LogTimes t = DecodeLogTimes(record);
  EXPECT_EQ(t.callDate, "05.03.96");
  EXPECT_EQ(t.loginTime, "14.05.33");
  EXPECT_EQ(t.logoutTime, "23.59.00");
  EXPECT_EQ(t.loginSecond, 14 * 3600 + 5 * 60 + 33);
  EXPECT_EQ(t.logoutSecond, 23 * 3600 + 59 * 60);
  // A record cut short reads as zero bytes beyond its end.
  EXPECT_EQ(DecodeLogTimes(std::string("\x05\x03", 2)).callDate, "05.03.00");
  EXPECT_TRUE(t.timesValid);
  c.loginSecond = 60;
  EXPECT_FALSE(DecodeLogTimes(fixture::CallRecord(c)).timesValid);
}

TEST(CallerLog, SecondsToClock) {
  EXPECT_EQ(SecondsToClock(3725), "01:02:05");
  EXPECT_EQ(SecondsToClock(0), "00:00:00");
  EXPECT_EQ(SecondsToClock(100 * 3600 + 1), "100:00:01");
}

TEST(CallerLog, DayLogLineColumns) {
  Call c = Today(9, 0, 9, 30);
  c.name = "Bartholomaeus Vielnamig-Langhans";
  c.location = "Oberammergau an der Ammer";
  c.firstColumnNumber = 7;
  c.lastColumnNumber = 28800;
  std::string line = DayLogLine(DecodeCall(fixture::CallRecord(c)));
  EXPECT_EQ(line, "007 Bartholomaeus Vielna Oberammergau an der  09.00.00-09.30.00  28800");
  EXPECT_EQ(line.size(), 70u);

  struct Case {
    std::int32_t last;
    const char* columns;
  } cases[] = {{28800, " 28800"}, {123456, " 12345"}, {0, "     0"}, {-5, "    -5"}, {-123456, "-12345"}};
  for (const Case& k : cases) {
    c.lastColumnNumber = k.last;
    EXPECT_EQ(DayLogLine(DecodeCall(fixture::CallRecord(c))).substr(64), k.columns);
  }
}

TEST(CallerLog, GathersTodayBackToAnotherDay) {
  Call yesterday = Today(22, 0, 23, 0);
  yesterday.day = 4;
  struct Case {
    const char* what;
    std::vector<Call> calls;
    int callers;
    std::int64_t seconds;
  } cases[] = {
      {"empty log", {}, 0, 0},
      {"only yesterday", {yesterday}, 0, 0},
      {"two half hours", {yesterday, Today(8, 0, 8, 30), Today(9, 0, 9, 30)}, 2, 3600},
      {"over midnight", {Today(23, 50, 0, 10)}, 1, 1200},
      {"another day between", {Today(1, 0, 2, 0), yesterday, Today(8, 0, 8, 30)}, 1, 1800},
      // A time that is no time of a day counts the call but adds no use time.
      {"login at hour 25", {Today(25, 0, 1, 0), Today(8, 0, 8, 30)}, 2, 1800},
      {"logout at minute 61", {Today(8, 0, 8, 61)}, 1, 0},
      {"login at hour 255", {Today(255, 0, 0, 0)}, 1, 0},
      {"last valid times", {Today(0, 0, 23, 59)}, 1, 86340},
  };
  for (const Case& c : cases) {
    TodaysCalls today = Gather(c.calls);
    EXPECT_EQ(today.callers, c.callers) << c.what;
    EXPECT_EQ(today.useSeconds, c.seconds) << c.what;
    EXPECT_EQ(today.lines.size(), std::max<std::size_t>(5, c.callers)) << c.what;
  }
}

TEST(CallerLog, NewestFirstAndNoLimitOfLines) {
  std::vector<Call> calls;
  for (int i = 0; i < 350; ++i) {
    Call c = Today(10, 0, 10, 1);
    c.firstColumnNumber = static_cast<std::int16_t>(i);
    calls.push_back(c);
  }
  TodaysCalls today = Gather(calls);
  EXPECT_EQ(today.callers, 350);
  ASSERT_EQ(today.lines.size(), 350u);
  EXPECT_EQ(today.lines.front().substr(0, 3), "349");
  EXPECT_EQ(today.lines.back().substr(0, 3), "000");
  EXPECT_EQ(Gather({}).lines[0], std::string(50, ' '));
}
