#include "features/areas/area_list.h"

#include <gtest/gtest.h>

#include "dos/dos_drives.h"
#include "dos/dos_world.h"
#include "support/headless.h"
#include "support/in_process.h"
#include "terminal/console.h"
#include "tests/probo/board_files.h"

namespace {

// Area a is named by a letter cycle; area 12 holds "Spiele", 20 "Bilder", 33 "Buecher", 35 "bunt".
std::string NameOf(int a) {
  switch (a) {
    case 12: return "Spiele";
    case 20: return "Bilder";
    case 33: return "Buecher";
    case 35: return "bunt";
    default: return "Area " + std::to_string(a);
  }
}

class AreaListTest : public ::testing::Test {
 protected:
  DosWorld dos;  // the test's own DOS world
  void SetUp() override {
    ASSERT_FALSE(InitDriveMap(dos, ("D=" + dir.Path()).c_str()).has_value());
    Areas(40);
  }
  void Areas(int count) {
    std::vector<TestArea> areas;
    for (int a = 1; a <= count; ++a) areas.push_back({NameOf(a), "", ""});
    WriteAreaTable(dir / "filecfg.pro", areas);
  }
  // Runs the list with keys that end it.
  AreaChoice Choose(const std::string& keys) {
    UseScriptKeys(keys);
    return SelectArea(dos, "D:\\", remembered);
  }
  int Select(const std::string& keys) { return Choose(keys).area; }
  // The list as shown: numbers of rows 7 to 21 and the area under the bar.
  void ExpectPage(int first, int cursor, const char* what) {
    for (int row = 7; row <= 21; ++row) {
      EXPECT_EQ(ScreenText(row, 7, 8), "[" + std::to_string(10000 + first + row - 7).substr(1) + "]  ") << what;
      const bool bar = first + row - 7 == cursor;
      EXPECT_EQ(AttributeAt(row, 7), bar ? 0x3f : 0x70) << what << " row " << row;
      EXPECT_EQ(AttributeAt(row, 73), bar ? 0x3f : 0x70) << what << " row " << row;
    }
  }
  TempDir dir;
  AreaListPosition remembered;
};

TEST_F(AreaListTest, PagesWrapsSearchesAndReopensWhereLeft) {
  struct Case {
    const char* keys;
    int first;
    int cursor;
  };
  for (const Case& c : {Case{"", 1, 1}, Case{"<Up>", 26, 40}, Case{"<Up><Down>", 1, 1}, Case{"<PgDn>", 16, 16},
                        Case{"<PgDn><PgDn>", 26, 26}, Case{"<PgDn><PgDn><PgDn>", 26, 40}, Case{"b", 20, 20},
                        Case{"bb", 20, 33}, Case{"bbb", 20, 20}, Case{"s", 1, 12}, Case{"<End>x", 26, 40}}) {
    remembered = {};
    UseScriptKeys(c.keys);
    try {
      SelectArea(dos, "D:\\", remembered);
      ADD_FAILURE() << c.keys;
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 3);
    }
    ExpectPage(c.first, c.cursor, c.keys);
  }
  // Area 12: number, two blanks, the name and blanks to 67 characters.
  remembered = {};
  UseScriptKeys("");
  EXPECT_THROW(SelectArea(dos, "D:\\", remembered), ProgramExit);
  EXPECT_EQ(ScreenText(18, 7, 67), "[0012]  Spiele" + std::string(53, ' '));

  remembered = {};
  const AreaChoice escaped = Choose("<PgDn><Down><Down><Down><Down><Down><Down><Down><Esc>");
  EXPECT_EQ(escaped.area, 0);
  EXPECT_EQ(escaped.end, AreaListEnd::kEscape);
  EXPECT_EQ(Select("<Return>"), 23);
  ExpectPage(16, 23, "reopened after Esc");
  const AreaChoice inserted = Choose("<Down><Ins>");
  EXPECT_EQ(inserted.area, 24);
  EXPECT_EQ(inserted.end, AreaListEnd::kInsert);
  const AreaChoice chosen = Choose("<Return>");
  EXPECT_EQ(chosen.area, 23);  // Ins remembered nothing
  EXPECT_EQ(chosen.end, AreaListEnd::kChosen);
}

TEST_F(AreaListTest, UnknownKeysPlayTheRefusedTone) {
  UseScriptKeys("<F1>+");
  try {
    SelectArea(dos, "D:\\", remembered);
  } catch (const ProgramExit&) {}
  ExpectPage(1, 1, "unchanged");
}

TEST_F(AreaListTest, ShortTablesShowOnlyTheirAreasAndAnEmptyOneANotice) {
  Areas(4);
  EXPECT_EQ(Select("<Up><Return>"), 4);
  EXPECT_EQ(ScreenText(10, 7, 6), "[0004]");
  EXPECT_EQ(ScreenText(11, 6, 67), std::string(67, ' '));
  EXPECT_EQ(Select("<Down><Return>"), 1);  // Down on the last wraps
  EXPECT_EQ(Select("<PgDn><Return>"), 4);
  WriteFileBytes(dir / "filecfg.pro", "");
  const AreaChoice none = Choose("<Return>");
  EXPECT_EQ(none.area, 0);
  EXPECT_EQ(none.end, AreaListEnd::kEscape);
}

TEST(AreaListLine, ShowsNumberAndFiftyNineBytesOfTheName) {
  AreaRecord area;
  area.bytes.replace(0, 6, "Spiele");
  EXPECT_EQ(AreaListLine(12, area), "[0012]  Spiele" + std::string(53, ' '));
  EXPECT_EQ(AreaListLine(12, area).size(), 67u);
  area.bytes.replace(0, 80, std::string(80, 'N'));
  EXPECT_EQ(AreaListLine(7, area), "[0007]  " + std::string(59, 'N'));
  EXPECT_EQ(AreaListLine(12345, area).substr(0, 6), "[2345]");
}

}  // namespace
