// The daily statistics through the real binary: "davazad stati" and menu code 31
// over caller logs, user files, charge files and time logs written as the board does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/headless.h"
#include "tools/fixture/records.h"

namespace {

using fixture::Call;

// A board folder and a program folder with settings, so that start-up asks nothing.
struct Board {
  TempDir dir;
  std::string pb = dir / "pb";
  std::string zep = dir / "zep";

  Board() { fixture::WriteFile(zep + "/davazad.cfg", fixture::SettingsText({"C:\\", "", "1", "", ""})); }
  void Write(const std::string& name, const std::string& bytes) const { fixture::WriteFile(pb + "/" + name, bytes); }
  void Calls(const std::vector<Call>& calls) const {
    std::vector<std::string> records;
    for (const Call& c : calls) records.push_back(fixture::CallRecord(c));
    Write("binlog.pb", fixture::Concat(records));
  }
  HeadlessRun Run(const std::string& keys, std::vector<std::string> arguments = {"stati"}) const {
    HeadlessOptions options;
    options.arguments = std::move(arguments);
    options.environment = {{"PB", pb}, {"ZEP", zep}};
    options.unsetEnvironment = {"DAVAZAD_DRIVES"};
    return RunHeadless(keys, options);
  }
};

Call CallOn(fixture::Date date, int inH, int inM, int outH, int outM, const std::string& name = "Anna Anrufer") {
  Call c;
  c.day = date.day, c.month = date.month, c.year = date.year;
  c.loginHour = inH, c.loginMinute = inM, c.logoutHour = outH, c.logoutMinute = outM;
  c.name = name;
  c.location = "Bonn";
  return c;
}

int SecondOfDayNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

const fixture::Date kToday = fixture::Today();
const fixture::Date kYesterday = fixture::DaysBefore(fixture::Today(), 1);

}  // namespace

TEST(DailyStatistics, ShowsTodaysCallersUseTimeChargesAndLog) {
  Board board;
  Call first = CallOn(kToday, 8, 0, 8, 30, "Berta Frueh");
  first.firstColumnNumber = 7;
  first.lastColumnNumber = 28800;
  board.Calls({CallOn(kYesterday, 22, 0, 23, 0, "Gestern Abend"), first, CallOn(kToday, 9, 0, 9, 30, "Carl Spaet")});
  board.Write("msgbase/users.bbs",
              fixture::Concat({fixture::UserRecord("a"), fixture::UserRecord("b"), fixture::UserRecord("c")}));
  board.Write("zeptele.dat", fixture::ChargeRecord({1.5, 12.25, 1234567.891, 17, fixture::DateText(kToday)}));
  board.Write("TIMELOG.PRO", fixture::TimeLogRecord(1234));

  HeadlessRun run = board.Run("<Esc>");
  EXPECT_EQ(run.status, 0) << run.standardError;
  const ScreenDump& s = run.Final();
  EXPECT_EQ(s.Text(5, 6, 9), " Chronik ");
  EXPECT_EQ(s.Attribute(5, 6), 0x0E);
  EXPECT_EQ(s.Text(7, 6, 28), "Datum           : " + fixture::DateText(kToday));
  EXPECT_EQ(s.Text(7, 53, 9), "Uhrzeit: ");
  EXPECT_EQ(s.Text(9, 6, 29), "Letzter Anrufer :  Carl Spaet");
  EXPECT_EQ(s.Attribute(9, 25), 0x7F);
  EXPECT_EQ(s.Attribute(9, 6), 0x70);
  EXPECT_EQ(s.Text(11, 6, 26), "Tagesanrufer    :        2");
  EXPECT_EQ(s.Text(12, 6, 34), "Gesamtanrufer   :     1234 (   17)");
  EXPECT_EQ(s.Text(13, 6, 34), "System genutzt  : 01:00:00   4.17%");
  EXPECT_EQ(s.Text(14, 6, 26), "Gesamtuser      :        3");
  EXPECT_EQ(s.Text(11, 41, 33), "Gebühren letzter Anruf:      1.50");
  EXPECT_EQ(s.Text(12, 41, 33), "Gebühren heute        :     12.25");
  EXPECT_EQ(s.Text(13, 41, 35), "Gebühren gesamt       : %1234567.89");
  EXPECT_EQ(s.Attribute(13, 65), 0x7F);
  // The day log, newest first, in the sunk frame.
  EXPECT_EQ(s.Text(16, 5, 70), "000 Carl Spaet           Bonn                 09.00.00-09.30.00      0");
  EXPECT_EQ(s.Text(17, 5, 70), "007 Berta Frueh          Bonn                 08.00.00-08.30.00  28800");
  EXPECT_EQ(s.Text(18, 5, 70), std::string(70, ' '));
  EXPECT_EQ(s.Text(15, 76, 1), "┐");
  EXPECT_EQ(s.Attribute(16, 76), 0x7F);
  EXPECT_EQ(s.Text(21, 5, 72), [] {
    std::string edge;
    for (int i = 0; i < 71; ++i) edge += "─";
    return edge + "┘";
  }());
  EXPECT_EQ(s.Text(20, 3, 1), "↓");
  EXPECT_EQ(s.Text(25, 1, 80).find("<ESC = Ende>"), 34u);
}

namespace {

// The cells a UTF-8 text takes on the screen: one per character.
int Cells(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

TEST(DailyStatistics, EdgeCasesOfTheLogsAndCharges) {
  struct Place {
    int row, column;
    std::string text;
  };
  struct Case {
    const char* what;
    std::string binlog;
    std::optional<std::string> charges;  // none: no charge file
    bool timeLog;
    std::vector<Place> places;
    bool chargesInProgramDir = false;
  } cases[] = {
      {"yesterday's last record, a name longer than 29 characters",
       fixture::CallRecord(CallOn(kYesterday, 10, 0, 11, 0, "Gestern Abend Spaet Angerufener")),
       fixture::ChargeRecord({2, 5, 9, 1, fixture::DateText(kYesterday)}),
       true,
       {{9, 25, "Gestern Abend Spaet Angerufen "},
        {11, 26, "     0"},
        {13, 24, "00:00:00   0.00%"},
        {11, 65, "     2.00"},
        {12, 65, "     0.00"},
        {13, 65, "     9.00"},
        {12, 26, "    99"},
        {16, 5, std::string(70, ' ')}}},
      {"another day between today's, a call over midnight",
       fixture::Concat({fixture::CallRecord(CallOn(kToday, 1, 0, 2, 0)),
                        fixture::CallRecord(CallOn(kYesterday, 5, 0, 6, 0)),
                        fixture::CallRecord(CallOn(kToday, 23, 50, 0, 10, "Nachteule"))}),
       std::nullopt,
       true,
       {{11, 26, "     1"}, {13, 24, "00:20:00   1.39%"}, {11, 41, std::string(24, ' ')}, {12, 33, "       "}}},
      {"empty caller log, no time log, no user file",
       "",
       std::nullopt,
       false,
       {{9, 25, std::string(29, ' ')},
        {11, 26, "     0"},
        {12, 26, "      "},
        {13, 24, "00:00:00   0.00%"},
        {14, 6, std::string(26, ' ')}}},
      {"charges too long for their row",
       fixture::CallRecord(CallOn(kToday, 8, 0, 9, 0)),
       fixture::ChargeRecord({0, 0, 1e300, 1, fixture::DateText(kToday)}),
       true,
       {{13, 41, "Gebühren gesamt       : %100000000000000"}, {14, 3, std::string(20, ' ')}, {16, 5, "000 Anna"}}},
      {"charges that are no numbers are said to be invalid, in their fields",
       fixture::CallRecord(CallOn(kToday, 8, 0, 9, 0)),
       fixture::ChargeRecord({std::numeric_limits<double>::infinity(), std::nan(""),
                              -std::numeric_limits<double>::infinity(), 1, fixture::DateText(kToday)}),
       true,
       {{11, 41, "Gebühren letzter Anruf:  ungültig"},
        {12, 41, "Gebühren heute        :  ungültig"},
        {13, 41, "Gebühren gesamt       :  ungültig"},
        {12, 33, "(    1)"}}},
      {"charge file of length 0",
       fixture::CallRecord(CallOn(kToday, 8, 0, 9, 0)),
       "",
       true,
       {{11, 41, std::string(33, ' ')}, {12, 33, std::string(41, ' ')}, {13, 41, std::string(33, ' ')}}},
      {"partial last record",
       fixture::CallRecord(CallOn(kToday, 8, 0, 9, 0)) +
           fixture::CallRecord(CallOn(kToday, 10, 0, 10, 30, "Kurz")).substr(0, 150),
       std::nullopt,
       true,
       {{9, 25, "Kurz "}, {11, 26, "     2"}, {13, 24, "01:30:00   6.25%"}}},
      {"a login at hour 255 adds no use time and nothing runs over the charges",
       fixture::CallRecord(CallOn(kToday, 255, 0, 0, 0)),
       fixture::ChargeRecord({1, 2, 3, 1, fixture::DateText(kToday)}),
       true,
       {{11, 26, "     1"}, {13, 24, "00:00:00   0.00%"}, {13, 41, "Geb"}, {16, 51, "55.00.00-00.00.00"}}},
      {"eleven whole days of use stay in their field",
       [] {
         Call all = CallOn(kToday, 0, 0, 23, 59);
         all.logoutSecond = 59;
         return fixture::Concat(std::vector<std::string>(11, fixture::CallRecord(all)));
       }(),
       fixture::ChargeRecord({1, 2, 3, 1, fixture::DateText(kToday)}),
       true,
       {{13, 24, "263:59:49 %1099.9"}, {13, 41, "Geb"}}},
      {"charge file in the program directory",
       fixture::CallRecord(CallOn(kToday, 8, 0, 9, 0)),
       fixture::ChargeRecord({0.5, 3, 4, 2, fixture::DateText(kToday)}),
       true,
       {{11, 65, "     0.50"}, {12, 65, "     3.00"}, {12, 33, "(    2)"}},
       true},
  };
  for (const Case& c : cases) {
    Board board;
    board.Write("binlog.pb", c.binlog);
    if (c.charges) fixture::WriteFile((c.chargesInProgramDir ? board.zep : board.pb) + "/zeptele.dat", *c.charges);
    if (c.timeLog) board.Write("TIMELOG.PRO", fixture::TimeLogRecord(99));
    HeadlessRun run = board.Run("<Esc>");
    EXPECT_EQ(run.status, 0) << c.what << run.standardError;
    for (const Place& p : c.places)
      EXPECT_EQ(run.Final().Text(p.row, p.column, Cells(p.text)), p.text)
          << c.what << " row " << p.row << " column " << p.column;
  }
}

TEST(DailyStatistics, TwelveCallsScrollInPages) {
  Board board;
  std::vector<Call> calls;
  for (int i = 1; i <= 12; ++i) {
    Call c = CallOn(kToday, 8, i, 8, i + 1);
    c.firstColumnNumber = static_cast<std::int16_t>(i);
    calls.push_back(c);
  }
  board.Calls(calls);
  // Line k of the log is call 13 - k; the top row shows the first visible line.
  struct Step {
    const char* key;
    int firstLine;
  } steps[] = {{"<Down>", 2}, {"<Up>", 1},     {"<PgDn>", 6}, {"<PgDn>", 8}, {"<End>", 8}, {"<PgUp>", 3},
               {"<PgUp>", 1}, {"<Return>", 6}, {"<Home>", 1}, {"<Up>", 1},   {"<F1>", 1}};
  std::string keys;
  for (const Step& s : steps) keys += std::string(s.key) + "<dump>";
  HeadlessRun run = board.Run(keys + "<Esc>");
  EXPECT_EQ(run.status, 0) << run.standardError;
  ASSERT_EQ(run.dumps.size(), std::size(steps) + 1);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const int call = 13 - steps[i].firstLine;
    EXPECT_EQ(run.dumps[i].Text(16, 5, 3), (call < 10 ? "00" : "0") + std::to_string(call)) << steps[i].key;
    EXPECT_EQ(run.dumps[i].Text(20, 5, 3), (call - 4 < 10 ? "00" : "0") + std::to_string(call - 4)) << steps[i].key;
  }
  EXPECT_EQ(run.Final().tones, 0);
}

TEST(DailyStatistics, MissingCallerLogIsReported) {
  Board board;
  HeadlessRun run = board.Run("<dump><Return>");
  EXPECT_EQ(run.status, 0) << run.standardError;
  ASSERT_GE(run.dumps.size(), 1u);
  const ScreenDump& box = run.dumps[0];
  std::string all;
  for (int row = 8; row <= 15; ++row) all += box.Text(row, 1, 80) + "\n";
  EXPECT_NE(all.find("Kann die Probo-Dateien nicht finden."), std::string::npos) << all;
  EXPECT_NE(all.find("Umgebungsvariable z.b. PB=C:\\PB setzen"), std::string::npos) << all;
  EXPECT_NE(all.find("oder DAVAzad aus Probo-Dir starten"), std::string::npos) << all;
}

TEST(DailyStatistics, FromTheMainMenu) {
  Board board;
  board.Calls({CallOn(kToday, 8, 0, 8, 30, "Menue Gast")});
  // Two hours of script time pass in the menu; the window still shows the real time of day.
  const int before = SecondOfDayNow();
  HeadlessRun run = board.Run("<wait 7200>dt<dump><Esc>", {});
  const int after = SecondOfDayNow();
  ASSERT_GE(run.dumps.size(), 1u) << run.standardError;
  const ScreenDump& s = run.dumps[0];
  EXPECT_EQ(s.Text(5, 6, 9), " Chronik ");
  EXPECT_EQ(s.Text(9, 25, 10), "Menue Gast");
  EXPECT_NE(s.Text(25, 1, 80).find("Tagesprotokoll scrollen"), std::string::npos);
  const std::string shown = s.Text(7, 63, 8);
  ASSERT_EQ(shown.size(), 8u);
  const int second =
      std::stoi(shown.substr(0, 2)) * 3600 + std::stoi(shown.substr(3, 2)) * 60 + std::stoi(shown.substr(6, 2));
  if (before <= after) {  // not over midnight
    EXPECT_GE(second, before) << shown;
    EXPECT_LE(second, after) << shown;
  }
}
