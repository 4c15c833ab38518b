// The directory export through the real binary, from the main menu ("^Files",
// "^Export Verzeichnisse"), over an area table written as the board does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "dos/exit_status.h"
#include "dos/own_files.h"
#include "support/headless.h"
#include "support/scratch_mount.h"
#include "tools/fixture/records.h"

namespace {

struct Board {
  TempDir dir;
  std::string pb = dir / "pb";
  std::string zep = dir / "zep";

  Board() { fixture::WriteFile(zep + "/davazad.cfg", fixture::SettingsText({"C:\\", "", "1", "", ""})); }
  explicit Board(const std::string& programDir) : zep(programDir) {
    fixture::WriteFile(zep + "/davazad.cfg", fixture::SettingsText({"C:\\", "", "1", "", ""}));
  }
  // Areas 1..count named "Area k" (empty names where asked), paths from the number.
  void Areas(int count, const std::vector<int>& unnamed = {}) const {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) {
      bool named = std::find(unnamed.begin(), unnamed.end(), k) == unnamed.end();
      names.push_back(named ? "Area " + std::to_string(k) : "");
    }
    Named(names);
  }
  // Area k + 1 gets names[k].
  void Named(const std::vector<std::string>& names) const {
    std::vector<std::string> records;
    for (std::size_t i = 0; i < names.size(); ++i) {
      fixture::FileArea a;
      a.name = names[i];
      a.downloadPath = "C:\\FILES\\A" + std::to_string(i + 1);
      a.fileListPath = "C:\\FILES\\A" + std::to_string(i + 1) + "\\FILE.BBS";
      records.push_back(fixture::FileAreaRecord(a));
    }
    fixture::WriteFile(pb + "/filecfg.pro", fixture::Concat(records));
  }
  void Records(const std::vector<fixture::FileArea>& areas) const {
    std::vector<std::string> records;
    for (const auto& a : areas) records.push_back(fixture::FileAreaRecord(a));
    fixture::WriteFile(pb + "/filecfg.pro", fixture::Concat(records));
  }
  HeadlessRun Run(const std::string& keys) const {
    HeadlessOptions options;
    options.environment = {{"PB", pb}, {"ZEP", zep}};
    options.unsetEnvironment = {"DAVAZAD_DRIVES"};
    options.workingDirectory = dir.Path();
    return RunHeadless("fe" + keys, options);
  }
  std::string Output(const std::string& name) const { return ReadFileBytes(zep + "/" + name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(zep + "/" + name); }
};

}  // namespace

TEST(ExportDirectories, MarkedAreasInAreaOrder) {
  struct Case {
    const char* what;
    std::string keys;
    std::string downloads;
  } cases[] = {
      {"nothing marked", "<F10>", ""},
      {"7 then 3", "<Down><Down><Down><Down><Down><Down> <Up><Up><Up><Up><Up> <F10>",
       "C:\\FILES\\A3\r\nC:\\FILES\\A7\r\n"},
      {"mark and unmark", "  <Up><Up> <F10>", "C:\\FILES\\A2\r\n"},
  };
  for (const Case& c : cases) {
    Board board;
    board.Areas(8);
    HeadlessRun run = board.Run(c.keys);
    EXPECT_NE(run.status, exit_status::kFailure) << c.what << run.standardError;
    EXPECT_EQ(board.Output("pb-file.dir"), c.downloads) << c.what;
    std::string lists, both;
    for (std::size_t at = 0; at < c.downloads.size();) {
      std::size_t end = c.downloads.find("\r\n", at);
      std::string d = c.downloads.substr(at, end - at);
      lists += d + "\\FILE.BBS\r\n";
      both += d + " " + d + "\\FILE.BBS\r\n";
      at = end + 2;
    }
    EXPECT_EQ(board.Output("pb-bbs.dir"), lists) << c.what;
    EXPECT_EQ(board.Output("Filebbs.dat"), both) << c.what;
  }
}

TEST(ExportDirectories, ListLinesColoursAndKeys) {
  Board board;
  board.Areas(20, {2});
  // Space on the last entry marks it and goes round to the first; F1 and Return only sound.
  HeadlessRun run = board.Run("<dump><End> <dump><F1><Return><dump><Esc>");
  ASSERT_GE(run.dumps.size(), 3u) << run.standardError;
  const ScreenDump& first = run.dumps[0];
  EXPECT_EQ(first.Text(5, 6, 69).find("Areas für den Export markieren"), 20u);
  EXPECT_EQ(first.Attribute(5, 6), 0x3E);
  EXPECT_EQ(first.Text(7, 7, 67), "[0001]  Area 1" + std::string(53, ' '));
  EXPECT_EQ(first.Attribute(7, 7), 0x3F);
  EXPECT_EQ(first.Text(8, 7, 14), "[0003]  Area 3");  // area 2 has no name
  EXPECT_EQ(first.Attribute(8, 7), 0x70);
  EXPECT_EQ(first.Text(21, 7, 15), "[0016]  Area 16");

  const ScreenDump& wrapped = run.dumps[1];
  EXPECT_EQ(wrapped.Text(7, 7, 14), "[0001]  Area 1");
  EXPECT_EQ(wrapped.Attribute(7, 7), 0x3F);
  const ScreenDump& refused = run.dumps[2];
  EXPECT_EQ(refused.tones - wrapped.tones, 2);
  EXPECT_EQ(refused.rows, wrapped.rows);
  // After Esc nothing was written.
  EXPECT_FALSE(board.Exists("pb-file.dir"));
}

TEST(ExportDirectories, MarkedEntryUnderAndOffTheBar) {
  Board board;
  board.Areas(3);
  HeadlessRun run = board.Run(" <dump><Up><dump><Esc>");
  ASSERT_GE(run.dumps.size(), 2u) << run.standardError;
  EXPECT_EQ(run.dumps[0].Attribute(7, 7), 0x7E);  // marked, bar moved on
  EXPECT_EQ(run.dumps[0].Attribute(8, 7), 0x3F);
  EXPECT_EQ(run.dumps[0].Text(10, 7, 6), "      ");  // a short list shows only its entries
  EXPECT_EQ(run.dumps[1].Attribute(7, 7), 0x4E);     // marked under the bar
}

TEST(ExportDirectories, NothingToExportWritesNothing) {
  for (bool tableExists : {false, true}) {
    Board board;
    if (tableExists) board.Areas(3, {1, 2, 3});
    HeadlessRun run = board.Run("<dump><Return>");
    ASSERT_GE(run.dumps.size(), 1u);
    std::string box;
    for (int row = 8; row <= 15; ++row) box += run.dumps[0].Text(row, 1, 80);
    EXPECT_NE(box.find("es gibt nichts zu exportieren."), std::string::npos) << box;
    EXPECT_FALSE(board.Exists("pb-file.dir"));
    EXPECT_FALSE(board.Exists("Filebbs.dat"));
  }
}

TEST(ExportDirectories, ReplacesExistingFilesWhole) {
  Board board;
  board.Areas(3);
  fixture::WriteFile(board.zep + "/pb-file.dir", std::string(500, 'x'));
  board.Run(" <F10>");
  EXPECT_EQ(board.Output("pb-file.dir"), "C:\\FILES\\A1\r\n");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(board.zep)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Filebbs.dat", "davazad.cfg", "davazad.lck", "pb-bbs.dir", "pb-file.dir"}));
}

TEST(ExportDirectories, PathsEndAtTheFieldTerminator) {
  Board board;
  fixture::FileArea area;
  area.name = "Reste";
  using namespace std::string_literals;
  area.downloadPath = "C:\\FILES\\RESTE\0  alte Reste"s;
  area.fileListPath = "C:\\FILES\\RESTE\\FILE.BBS\0   alte Reste"s;
  board.Records({area});
  board.Run(" <F10>");
  EXPECT_EQ(board.Output("pb-file.dir"), "C:\\FILES\\RESTE\r\n");
  EXPECT_EQ(board.Output("pb-bbs.dir"), "C:\\FILES\\RESTE\\FILE.BBS\r\n");
  EXPECT_EQ(board.Output("Filebbs.dat"), "C:\\FILES\\RESTE C:\\FILES\\RESTE\\FILE.BBS\r\n");
}

TEST(ExportDirectories, AFullDiskLeavesTheOldSetWhole) {
  ScratchMount disk(ScratchMount::kTmpfs, 100);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  Board board(disk / "zep");
  // 300 areas with long paths: the first export file fits, all three do not.
  std::vector<fixture::FileArea> areas;
  for (int k = 1; k <= 300; ++k) {
    fixture::FileArea a;
    a.name = "Area " + std::to_string(k);
    a.downloadPath = "C:\\" + std::string(70, 'D') + std::to_string(k);
    a.fileListPath = "C:\\" + std::string(66, 'L') + std::to_string(k) + "\\F.BBS";
    areas.push_back(a);
  }
  board.Records(areas);
  const char* const names[] = {"pb-file.dir", "pb-bbs.dir", "Filebbs.dat"};
  for (const char* name : names) fixture::WriteFile(board.zep + "/" + name, std::string("old ") + name + "\r\n");
  HeadlessRun run = board.Run(std::string(300, ' ') + "<F10>");
  EXPECT_EQ(run.status, exit_status::kFailure);
  for (const char* name : names) EXPECT_EQ(board.Output(name), std::string("old ") + name + "\r\n") << name;
  for (const auto& e : std::filesystem::directory_iterator(board.zep))
    EXPECT_FALSE(OwnFileOwner(e.path().filename().string())) << e.path();
}

TEST(ExportDirectories, FirstCharacterSearch) {
  Board board;
  board.Named({"Spiele", "grafik", "Sound", "Utilities", "9er Sammlung"});
  // The search starts after the cursor, tries the cursor's own entry last, and
  // compares case-sensitively with the upper-cased key; a miss changes nothing.
  struct Step {
    const char* key;
    int barRow;
  } steps[] = {{"s", 9}, {"S", 7}, {"g", 7}, {"u", 10}, {"9", 11}, {"x", 11}, {"s", 7}};
  std::string keys;
  for (const Step& s : steps) keys += std::string(s.key) + "<dump>";
  HeadlessRun run = board.Run(keys + "<Esc>");
  ASSERT_GE(run.dumps.size(), std::size(steps)) << run.standardError;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    for (int row = 7; row <= 11; ++row)
      EXPECT_EQ(run.dumps[i].Attribute(row, 7), row == steps[i].barRow ? 0x3F : 0x70)
          << "step " << i << " key " << steps[i].key << " row " << row;
  }
  EXPECT_EQ(run.dumps[std::size(steps) - 1].tones, 0);
}
