#include "terminal/screen_diff.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes down what it is sent: "row,column attribute 'text'" per run, "end row" per row.
class RecordingWriter final : public CellWriter {
 public:
  void Run(const CellRun& run) override {
    char head[32];
    std::snprintf(head, sizeof head, "%d,%d %02X '", run.row, run.column, run.attribute);
    sent.push_back(head + std::string(run.characters) + "'");
    cells += static_cast<int>(run.characters.size());
  }
  void RowEnd(int row) override { sent.push_back("end " + std::to_string(row)); }

  std::vector<std::string> sent;
  int cells = 0;
};

void Put(CellScreen& screen, int row, int column, const std::string& text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i)
    screen.SetCell(row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attribute);
}

std::vector<std::string> Sent(ScreenDiff& diff, const CellScreen& screen) {
  RecordingWriter writer;
  bool any = Send(diff, screen, writer);
  EXPECT_EQ(any, !writer.sent.empty());
  return writer.sent;
}

int CellsSent(ScreenDiff& diff, const CellScreen& screen) {
  RecordingWriter writer;
  Send(diff, screen, writer);
  return writer.cells;
}

// A screen shown once, so that what follows is measured against it.
struct Shown {
  CellScreen screen;
  ScreenDiff diff;
  Shown() {
    Put(screen, 1, 1, " Files  Message ", 0x70);
    Put(screen, 10, 20, "Name:", 0x1F);
    CellsSent(diff, screen);
  }
};

}  // namespace

TEST(ScreenDiff, TheFirstShowingSendsEveryCellInRunsOfOneAttribute) {
  Shown shown;
  ScreenDiff fresh;
  RecordingWriter writer;
  EXPECT_TRUE(Send(fresh, shown.screen, writer));
  EXPECT_EQ(writer.cells, kScreenRows * kScreenColumns);
  ASSERT_GE(writer.sent.size(), 3u);
  EXPECT_EQ(writer.sent[0], "1,1 70 ' Files  Message '");
  EXPECT_EQ(writer.sent[1], "1,17 07 '" + std::string(64, ' ') + "'");
  EXPECT_EQ(writer.sent[2], "end 1");
  EXPECT_EQ(writer.sent.back(), "end 25");
}

TEST(ScreenDiff, AfterAChangeOnlyTheChangedCellsAreSentOnce) {
  struct Case {
    const char* what;
    void (*change)(CellScreen&);
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"nothing", [](CellScreen&) {}, {}},
      {"one character", [](CellScreen& s) { Put(s, 10, 21, "x", 0x1F); }, {"10,21 1F 'x'", "end 10"}},
      {"the same character again", [](CellScreen& s) { Put(s, 10, 20, "N", 0x1F); }, {}},
      {"neighbours with one attribute", [](CellScreen& s) { Put(s, 10, 22, "xy", 0x1F); }, {"10,22 1F 'xy'", "end 10"}},
      {"neighbours with two attributes",
       [](CellScreen& s) {
         Put(s, 1, 2, "F", 0x74);
         Put(s, 1, 3, "I", 0x70);
       },
       {"1,2 74 'F'", "1,3 70 'I'", "end 1"}},
      {"only the attribute", [](CellScreen& s) { Put(s, 1, 2, "Files", 0x4F); }, {"1,2 4F 'Files'", "end 1"}},
      {"two places in a row and another row",
       [](CellScreen& s) {
         Put(s, 3, 1, "a", 0x07);
         Put(s, 3, 80, "z", 0x07);
         Put(s, 25, 80, "!", 0x4E);
       },
       {"3,1 07 'a'", "3,80 07 'z'", "end 3", "25,80 4E '!'", "end 25"}},
  };
  for (const Case& c : cases) {
    Shown shown;
    c.change(shown.screen);
    EXPECT_EQ(Sent(shown.diff, shown.screen), c.sent) << c.what;
    EXPECT_TRUE(Sent(shown.diff, shown.screen).empty()) << c.what << ": sent twice";
  }
}

TEST(ScreenDiff, ACellChangedAndChangedBackIsSentBothTimes) {
  Shown shown;
  Put(shown.screen, 5, 5, "X", 0x07);
  EXPECT_EQ(Sent(shown.diff, shown.screen), (std::vector<std::string>{"5,5 07 'X'", "end 5"}));
  Put(shown.screen, 5, 5, " ", 0x07);
  EXPECT_EQ(Sent(shown.diff, shown.screen), (std::vector<std::string>{"5,5 07 ' '", "end 5"}));
}

TEST(ScreenDiff, AfterAResizeEveryCellAgainAndNoneWhileTooSmall) {
  Shown shown;
  NoteResize(shown.diff, true);
  EXPECT_EQ(CellsSent(shown.diff, shown.screen), kScreenRows * kScreenColumns);
  EXPECT_EQ(CellsSent(shown.diff, shown.screen), 0);

  NoteResize(shown.diff, false);
  Put(shown.screen, 2, 2, "neu", 0x07);
  EXPECT_FALSE(CanSend(shown.diff));
  EXPECT_EQ(CellsSent(shown.diff, shown.screen), 0);
  NoteResize(shown.diff, true);
  EXPECT_EQ(CellsSent(shown.diff, shown.screen), kScreenRows * kScreenColumns);
}

TEST(ScreenDiff, WhileLentNothingIsSentAndEveryCellOnceBack) {
  Shown shown;
  NoteLent(shown.diff);
  Put(shown.screen, 2, 2, "neu", 0x07);
  EXPECT_FALSE(CanSend(shown.diff));
  EXPECT_EQ(CellsSent(shown.diff, shown.screen), 0);
  NoteBack(shown.diff);
  EXPECT_EQ(CellsSent(shown.diff, shown.screen), kScreenRows * kScreenColumns);
  EXPECT_EQ(CellsSent(shown.diff, shown.screen), 0);
  // Taken back unchanged, the terminal still holds whatever the other program left.
  NoteLent(shown.diff);
  NoteBack(shown.diff);
  EXPECT_EQ(CellsSent(shown.diff, shown.screen), kScreenRows * kScreenColumns);
}

TEST(ScreenDiff, WholeRowsAreSentWithoutTouchingWhatIsShown) {
  Shown shown;
  RecordingWriter rows;
  SendRows(shown.screen, 2, rows);
  EXPECT_EQ(rows.sent, (std::vector<std::string>{"1,1 70 ' Files  Message '", "1,17 07 '" + std::string(64, ' ') + "'",
                                                 "end 1", "2,1 07 '" + std::string(80, ' ') + "'", "end 2"}));
  EXPECT_EQ(CellsSent(shown.diff, shown.screen), 0);
}
