// The fixture writer puts every field where the bulletin board's files have it.
#include <gtest/gtest.h>

#include <cstring>

#include "dos/cp437.h"
#include "tools/fixture/records.h"

using namespace fixture;

namespace {
std::string At(const std::string& bytes, std::size_t offset, std::size_t width) { return bytes.substr(offset, width); }
std::string Zeros(std::size_t n) { return std::string(n, '\0'); }
}  // namespace

TEST(FixtureRecords, FieldsLieAtTheirOffsets) {
  std::string area = FileAreaRecord({"Spiele", "C:\\FILES\\SPIELE\\FILE.BBS", "C:\\FILES\\SPIELE", 1});
  std::string areaBlank = FileAreaRecord({"Spiele", "", "", 0, Pad::Blank});
  std::string message = MessageAreaRecord({513, "Allgemein", 2});
  std::string call = CallRecord({24, 12, 1996, 23, 50, 1, 0, 10, 2, "Erika Muster", "Köln"_dos, 28800, 7});
  std::string charges = ChargeRecord({1.5, 2.25, 99.0, 42, "24.12.1996"});

  struct Case {
    const std::string& bytes;
    std::size_t offset, width;
    std::string expected;
  } cases[] = {
      {area, 0, 80, "Spiele" + Zeros(74)},
      {area, 80, 26, "C:\\FILES\\SPIELE\\FILE.BBS" + Zeros(2)},
      {area, 160, 16, "C:\\FILES\\SPIELE" + Zeros(1)},
      {area, 240, 13, Zeros(13)},
      {area, 253, 1, "\x01"},
      {areaBlank, 0, 80, "Spiele" + std::string(74, ' ')},
      {areaBlank, 80, 80, std::string(80, ' ')},
      {message, 0, 2, "\x01\x02"},
      {message, 2, 31, "Allgemein" + Zeros(22)},
      {message, 277, 1, "\x02"},
      {call, 0, 9, std::string("\x18\x0c\x60\x17\x32\x01\x00\x0a\x02", 9)},
      {call, 9, 13, "Erika Muster" + Zeros(1)},
      {call, 45, 5, "K\x94ln" + Zeros(1)},
      {call, 97, 4, std::string("\x80\x70\x00\x00", 4)},
      {call, 101, 2, std::string("\x07\x00", 2)},
      {charges, 24, 4, std::string("\x2a\x00\x00\x00", 4)},
      {charges, 28, 10, "24.12.1996"},
  };
  for (const auto& c : cases) EXPECT_EQ(At(c.bytes, c.offset, c.width), c.expected) << "offset " << c.offset;

  EXPECT_EQ(area.size(), kFileAreaSize);
  EXPECT_EQ(message.size(), kMessageAreaSize);
  EXPECT_EQ(call.size(), kCallSize);
  EXPECT_EQ(charges.size(), kChargeSize);
  EXPECT_EQ(UserRecord("Sysop").size(), kUserSize);
  double total;
  std::memcpy(&total, charges.data() + 16, 8);
  EXPECT_EQ(total, 99.0);
  std::string timeLog = TimeLogRecord(70000);
  ASSERT_EQ(timeLog.size(), kTimeLogSize);
  EXPECT_EQ(At(timeLog, 341, 4), std::string("\x70\x11\x01\x00", 4));
}

TEST(FixtureRecords, OddCasesAreMadeByOverwritingBytes) {
  Record area(kFileAreaSize);
  area.bytes = FileAreaRecord({"", "C:\\PB\\FILES\\SPIELE\\FILE.BBS", ""});
  area.Raw(80 + 28, std::string_view("\0xyz", 4))
      .Text(0, 80, "Ein Name, der viel zu lang ist f\x81r das Feld", Pad::Blank);
  EXPECT_EQ(At(area.bytes, 108, 4), std::string("\0xyz", 4));
  std::string shortFile = Concat({area.bytes, area.bytes}).substr(0, 2 * kFileAreaSize - 100);
  EXPECT_EQ(shortFile.size(), 432u);
  EXPECT_EQ(Record(4).Text(0, 10, "abcdefgh").bytes, "abcd");  // never grows a record
}

TEST(FixtureRecords, TextFiles) {
  // Every line ends in CR LF, the last one included. The number given to IndentedLine is the count
  // of blanks put in front.
  EXPECT_EQ(CrLfLines({FileLine("SPIEL.ZIP", "Ein Spiel"), PlusLine("zweite Zeile"), IndentedLine("| dritte", 6)}),
            "SPIEL.ZIP Ein Spiel\r\n+zweite Zeile\r\n      | dritte\r\n");
  // An empty setting still takes up a line of its own, so the settings after it keep their
  // positions.
  EXPECT_EQ(SettingsText({"F:\\", "C:\\DAVAZAD\\BOXINFO.TXT", "10", "", "editor"}),
            "F:\\\r\nC:\\DAVAZAD\\BOXINFO.TXT\r\n10\r\n\r\neditor\r\n");
}

TEST(FixtureRecords, Dates) {
  EXPECT_EQ(DateText({5, 3, 1996}), "05.03.1996");
  // 1996 is a leap year, so the day before 1 March is the 29th. The next check steps back over a
  // month and a year at once.
  EXPECT_EQ(DateText(DaysBefore({1, 3, 1996}, 1)), "29.02.1996");
  EXPECT_EQ(DateText(DaysBefore({1, 1, 2000}, 1)), "31.12.1999");
}
