// The delete pass of the menu in the real binary: a file goes only with its list.
// A list that cannot be replaced is found before the first file goes; a list
// another program changed while the pass ran gets every file back; a list of a
// harmless byte pattern is written, not refused. Each ends in a notice, the
// program goes on, and file and entry agree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "faults/syscall_points.h"
#include "support/test_board.h"
#include "tests/probo/board_files.h"

namespace fs = std::filesystem;

namespace {

// Del on the first line of Spiele, Return, J; a key for a box; Esc and the menu's Q.
constexpr const char* kDeleteFirst = "fb<Return><Del><Return>j<dump>x<Esc>Q";

struct Board {
  TestBoard board;
  std::string list = board.pb + "/SPIELE.BBS";
  std::string file = board.root / "DL/SPIEL.ZIP";
  explicit Board(const std::string& listBytes = "SPIEL.ZIP Ein Spiel\r\nANDERE.ZIP Anderes\r\n") {
    fs::create_directories(board.root / "DL");
    WriteAreaTable(board.pb + "/filecfg.pro", {{"Spiele", "C:\\PB\\SPIELE.BBS", "C:\\DL"}});
    WriteFileBytes(list, listBytes);
    WriteFileBytes(file, "spiel");
    WriteFileBytes(board.root / "DL/ANDERE.ZIP", "andere");
  }
};

bool Shows(const HeadlessRun& run, const std::string& text) {
  for (const ScreenDump& dump : run.dumps)
    if (ScreenHas(dump, text)) return true;
  return false;
}

TEST(DeletePass, NothingGoesWhenTheListCannotBeReplaced) {
  struct Case {
    const char* name;
    std::function<void(const Board&)> spoil;
    const char* why;
  } cases[] = {
      {"read-only list", [](const Board& b) { fs::permissions(b.list, fs::perms::owner_read); }, "schreiben,"},
      {"read-only folder of the list",
       [](const Board& b) { fs::permissions(b.board.pb, fs::perms::owner_read | fs::perms::owner_exec); },
       "schreiben,"},
      {"second name", [](const Board& b) { fs::create_hard_link(b.list, b.board.root / "ZWEITE.BBS"); },
       "zweiten Namen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    const std::string before = ReadFileBytes(b.list);
    c.spoil(b);
    // The notice comes before any question.
    const HeadlessRun run = RunHeadless("fb<Return><Del><Return><dump>x<Esc>Q", b.board.Options());
    fs::permissions(b.board.pb, fs::perms::owner_all);
    EXPECT_EQ(run.status, 0) << run.standardError;
    EXPECT_TRUE(Shows(run, c.why));
    EXPECT_TRUE(Shows(run, "es wird nichts gelöscht."));
    EXPECT_EQ(ReadFileBytes(b.file), "spiel");
    EXPECT_EQ(ReadFileBytes(b.list), before);
  }
}

TEST(DeletePass, AListChangedWhileThePassRunsGetsItsFileBack) {
  // Another program changes a line of the list right after the file was taken
  // from its name: the rewrite finds the list changed, and the file comes back.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for strace";
  Board b;
  const faults::CallPoint hold{"renameat2", 1, ""};
  HeadlessOptions options = b.board.Options();
  options.wrapper = faults::PauseCommand(hold);
  bool reached = false;
  options.whileRunning = [&](int pid) {
    reached =
        faults::ActAtPause(pid, [&] { WriteFileBytes(b.list, "SPIEL.ZIP Ein Spiel\r\nANDERE.ZIP Geändert\r\n"); });
  };
  const HeadlessRun run = RunHeadless(kDeleteFirst, options);
  ASSERT_TRUE(reached);
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(Shows(run, "wurde inzwischen geändert,"));
  EXPECT_TRUE(Shows(run, "es wird nichts gelöscht."));
  EXPECT_EQ(ReadFileBytes(b.file), "spiel");
  EXPECT_EQ(ReadFileBytes(b.list), "SPIEL.ZIP Ein Spiel\r\nANDERE.ZIP Geändert\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(b.board.root / "DL"), fs::directory_iterator()), 2);
}

TEST(DeletePass, AHarmlessBytePatternIsWrittenAndLaterPassesToo) {
  // A lone CR, an empty line and a line that starts with a line feed: dropping the
  // empty line would join the CR to the line feed. Two passes, one after another.
  Board b("SPIEL.ZIP x\r\r\n\nL.ARJ y\r\nANDERE.ZIP Anderes\r\n");
  const HeadlessRun run =
      RunHeadless("fb<Return><Del><Return>j<Esc>fb<Return><Down><Del><Return>j<Esc>Q", b.board.Options());
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_FALSE(fs::exists(b.file));
  EXPECT_FALSE(fs::exists(b.board.root / "DL/ANDERE.ZIP"));
  EXPECT_EQ(ReadFileBytes(b.list), "\nL.ARJ y\r\n");
}

}  // namespace
