// The sort's progress displays reach a real terminal while the work lasts, also
// while a step draws nothing new for seconds: strace holds every flush up (a slow
// disk), and while it holds one, the screen must show what the sort drew before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_board.h"
#include "tests/probo/board_files.h"
#include "tests/terminal/tmux_session.h"

namespace {

// The last line strace wrote: a call held up shows as its name and arguments alone.
std::string LastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
  return trimmed.substr(trimmed.rfind('\n') == std::string::npos ? 0 : trimmed.rfind('\n') + 1);
}

bool AFlushIsHeld(const std::string& trace) {
  const std::string last = LastLine(trace);
  return last.rfind("fsync(", 0) == 0 && last.find('=') == std::string::npos;
}

}  // namespace

TEST(SortProgressInTerminal, TheScreenShowsTheWorkWhileAFlushHoldsItUp) {
  TestBoard board;
  std::vector<TestArea> areas;
  for (int i = 0; i < 50; ++i) areas.push_back({"Area " + std::to_string(999 - i), "C:\\PB\\A.BBS", "C:\\FILES"});
  WriteAreaTable(board.pb + "/filecfg.pro", areas);
  const std::string trace = board.root / "fsyncs";
  const std::string command = "cd " + ShellQuote(board.root.Path()) +
                              " && exec env TERM=tmux-256color LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 " +
                              "DAVAZAD_DRIVES=" + ShellQuote("C=" + board.root.Path()) +
                              " ZEP='C:\\PROG' PB='C:\\PB' strace -qq -o " + ShellQuote(trace) +
                              " -e trace=fsync -e inject=fsync:delay_enter=2000000 " + ShellQuote(DAVAZAD_BINARY);
  TmuxSession session(command);
  ASSERT_TRUE(session.WaitForText("Files")) << session.Capture();
  session.SendText("fa");
  ASSERT_TRUE(session.WaitForText("Sortieren starten ?")) << session.Capture();
  session.SendText("j");
  // The first flush of the sort's work, and the screen while it is held up.
  ASSERT_TRUE(session.WaitUntil([&] { return AFlushIsHeld(ReadFileBytes(trace)); })) << ReadFileBytes(trace);
  const std::string flush = ReadFileBytes(trace);
  EXPECT_TRUE(session.WaitUntil([&] { return session.Capture().find("Sortiere Fileareas") != std::string::npos; }))
      << session.Capture();
  EXPECT_EQ(ReadFileBytes(trace), flush) << "the flush ended before the screen showed the sort";
  EXPECT_EQ(session.Capture().find("Sortieren starten ?"), std::string::npos) << session.Capture();
  EXPECT_TRUE(session.WaitForText("Das war's")) << session.Capture();
}
