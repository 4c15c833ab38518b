// The demo bulletin board is complete and consistent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "support/headless.h"
#include "tools/fixture/demo_board.h"
#include "tools/fixture/records.h"
#include "tools/fixture/run_tool.h"

namespace fs = std::filesystem;
using namespace fixture;

// Builds one board in a fresh subfolder of a temporary directory and reads the written files back
// as raw bytes. It goes from the environment entries to the file areas, then the call log and the
// other data files, and last the archives. ASSERT guards the sizes that later indexing depends on,
// while EXPECT lets the remaining checks go on.
TEST(DemoBoard, WritesTheWholeSystem) {
  TempDir dir;
  DemoBoard board = WriteDemoBoard(dir / "bbs");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(board.warnings.empty()) << board.warnings.front();
  ASSERT_EQ(board.environment.size(), 3u);
  EXPECT_EQ(board.environment[0], "PB=C:\\PB\\");
  EXPECT_EQ(board.environment[1], "ZEP=C:\\DAVAZAD\\");
  EXPECT_EQ(board.environment[2], "DAVAZAD_DRIVES=C=" + dir.Path() + "/bbs/c;F=" + dir.Path() + "/bbs/cd");

  std::string areas = ReadFileBytes(dir / "bbs/c/PB/filecfg.pro");
  ASSERT_EQ(areas.size() % kFileAreaSize, 0u);
  // The DOS path of a record field on the host: C: is bbs/c, F: the CD in bbs/cd.
  auto hostPath = [&](const std::string& field) {
    // A field ends at its first blank or NUL, whichever padding it uses. The explicit length 2
    // keeps the NUL in the search set, since a plain literal would stop before it.
    std::string path = field.substr(0, field.find_first_of(std::string(" \0", 2)));
    std::replace(path.begin(), path.end(), '\\', '/');
    // Dropping the two characters of the drive leaves the rest to append: "F:/SPIELE" becomes
    // bbs/cd/SPIELE. An empty field would make substr(2) throw.
    return fs::path(dir / ((path.rfind("F:", 0) == 0 ? "bbs/cd" : "bbs/c") + path.substr(2)));
  };
  int named = 0, onTheCd = 0;
  std::set<int> groups;
  for (std::size_t at = 0; at < areas.size(); at += kFileAreaSize) {
    std::string name = areas.substr(at, 80);
    // A slot whose name is nothing but padding is unused and does not count towards the 41.
    if (name.find_first_not_of(std::string(" \0", 2)) == std::string::npos) continue;
    ++named;
    // The cast keeps a byte above 127 from turning into a negative group number.
    groups.insert(static_cast<unsigned char>(areas[at + 253]));
    // Every named area has its download folder and its list on drive C:, but one
    // whose files lie on the CD.
    std::string list = areas.substr(at + 80, 80), download = areas.substr(at + 160, 80);
    EXPECT_EQ(list.substr(0, 9), "C:\\FILES\\") << list;
    EXPECT_TRUE(fs::is_directory(hostPath(list).parent_path())) << list;
    EXPECT_TRUE(fs::is_directory(hostPath(download))) << download;
    onTheCd += download.rfind("F:\\", 0) == 0;
  }
  EXPECT_EQ(named, 41);
  EXPECT_EQ(onTheCd, 1);
  EXPECT_EQ(groups, (std::set<int>{0, 1}));

  std::string calls = ReadFileBytes(dir / "bbs/c/PB/binlog.pb");
  ASSERT_EQ(calls.size() % kCallSize, 0u);
  Date today = Today();
  // Log records have a fixed size, so the last kCallSize bytes are the final call, which must
  // carry today's day and month in its first two bytes.
  std::string last = calls.substr(calls.size() - kCallSize);
  EXPECT_EQ(static_cast<unsigned char>(last[0]), today.day);
  EXPECT_EQ(static_cast<unsigned char>(last[1]), today.month);
  // Offset 28 with width 10 is where ChargeRecord puts its date.
  EXPECT_EQ(ReadFileBytes(dir / "bbs/c/DAVAZAD/zeptele.dat").substr(28, 10), DateText(today));
  EXPECT_EQ(ReadFileBytes(dir / "bbs/c/DAVAZAD/davazad.cfg").substr(0, 5), "F:\\\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "bbs/c/PB/msgareas.pb").size() % kMessageAreaSize, 0u);
  EXPECT_EQ(ReadFileBytes(dir / "bbs/c/PB/msgbase/users.bbs").size() % kUserSize, 0u);
  EXPECT_EQ(ReadFileBytes(dir / "bbs/c/PB/TIMELOG.PRO").size(), kTimeLogSize);

  // The archives on the "CD" carry their descriptions in capitals.
  struct Archive {
    std::vector<std::string> list;
    std::string member;
  } archives[] = {
      {{"unzip", "-l", dir / "bbs/cd/SPIELE/TETRIS.ZIP"}, "FILE_ID.DIZ"},
      {{"/usr/bin/arj", "l", dir / "bbs/cd/SPIELE/SCHACH.ARJ"}, "FILE_ID.DIZ"},
      {{"lhasa", "l", dir / "bbs/cd/SPIELE/PACMAN.LZH"}, "desc.sdi"},  // lhasa shows capitals in lower case
  };
  for (const auto& a : archives) {
    // The real archivers must be installed for this, as their own listing shows whether the files
    // are readable. The search for the member name is case-sensitive.
    ToolRun listed = RunTool(a.list);
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find(a.member), std::string::npos) << listed.output;
  }
}

// A single existing file is enough to make the writer throw, and that file must keep its content.
TEST(DemoBoard, RefusesAFolderInUse) {
  TempDir dir;
  WriteFileBytes(dir / "keep.txt", "x");
  EXPECT_THROW(WriteDemoBoard(dir.Path()), std::runtime_error);
  EXPECT_EQ(ReadFileBytes(dir / "keep.txt"), "x");
}
