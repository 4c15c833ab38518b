#include "probo/area_table.h"

#include <gtest/gtest.h>

#include "dos/dos_drives.h"
#include "dos/dos_records.h"
#include "dos/dos_text.h"
#include "dos/dos_world.h"
#include "support/headless.h"
#include "tests/probo/board_files.h"

namespace {

class AreaTableTest : public ::testing::Test {
 protected:
  DosWorld dos;  // the test's own DOS world
  void SetUp() override { ASSERT_FALSE(InitDriveMap(dos, ("D=" + dir.Path()).c_str()).has_value()); }
  TempDir dir;
};

TEST_F(AreaTableTest, CountIsTheRoundedQuotientAndReadsAreClamped) {
  struct Case {
    std::size_t length;
    int count;
  };
  for (const Case c : {Case{0, 0}, Case{266, 1}, Case{2660, 10}, Case{2660 + 133, 10}, Case{2660 + 134, 11},
                       Case{3 * 266 + 133, 4}, Case{132, 0}}) {
    WriteFileBytes(dir / "filecfg.pro", std::string(c.length, 'x'));
    RecordFile table;
    ASSERT_TRUE(OpenAreaTable(dos, "D:\\", table));
    EXPECT_EQ(AreaCount(table), c.count) << c.length;
  }
  std::vector<TestArea> areas;
  for (int a = 1; a <= 10; ++a) areas.push_back({"Area " + std::to_string(a), "", ""});
  WriteAreaTable(dir / "filecfg.pro", areas);
  RecordFile table;
  ASSERT_TRUE(OpenAreaTable(dos, "D:\\", table));
  EXPECT_EQ(PathValue(ReadArea(table, 11).AreaName()), "Area");
  EXPECT_EQ(CleanText(ReadArea(table, 11).AreaName()), "Area 10");
  EXPECT_EQ(CleanText(ReadArea(table, 0).AreaName()), "Area 1");
  EXPECT_EQ(CleanText(ReadArea(table, -5).AreaName()), "Area 1");
}

TEST(AreaFields, PathAndDirectoryValues) {
  auto field = [](const std::string& text) {
    std::string f(80, '\0');
    f.replace(0, text.size(), text);
    return f;
  };
  std::string stray = field("C:\\PB\\FILES\\SPIELE\\FILE.BBS");
  // The path takes bytes 0 to 26 and a zero follows, so the junk from byte 30 on must not show up
  // in the value.
  stray.replace(30, 5, "junk!");
  struct Case {
    std::string field;
    std::string path;
    std::string directory;
  };
  const std::vector<Case> cases = {
      {stray, "C:\\PB\\FILES\\SPIELE\\FILE.BBS", "C:\\PB\\FILES\\SPIELE\\FILE.BBS\\"},
      {field("D:\\DOWN\\SPIELE"), "D:\\DOWN\\SPIELE", "D:\\DOWN\\SPIELE\\"},
      {field("D:\\DOWN\\SPIELE\\"), "D:\\DOWN\\SPIELE\\", "D:\\DOWN\\SPIELE\\"},
      {field("C:\\MY FILES"), "C:\\MY", "C:\\MY\\"},
      {field("   D:\\X  "), "D:\\X", "D:\\X\\"},
      {std::string(80, ' '), "", "\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathValue(c.field), c.path);
    EXPECT_EQ(DirectoryValue(c.field), c.directory);
  }
}

}  // namespace
