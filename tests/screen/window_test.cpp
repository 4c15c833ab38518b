#include "screen/window.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/text_screen.h"
#include "support/in_process.h"
#include "terminal/cell_screen.h"

namespace {

// The window's rows as UTF-8 text, from its top-left corner.
std::vector<std::string> WindowRows(int top, int left, int bottom, int right) {
  std::vector<std::string> rows;
  // Both ends are inclusive, so columns 3 to 11 give nine glyphs per row.
  for (int row = top; row <= bottom; ++row) rows.push_back(ScreenText(row, left, right - left + 1));
  return rows;
}

// One expected picture: the layout decides where dividers run, the style which line characters
// draw them.
struct LayoutCase {
  int layout;
  int style;
  std::vector<std::string> rows;
};

// A 7-row window of inner width 7 (split 3 + 1 + 3) from row 2, column 3.
const LayoutCase kLayoutCases[] = {
    {0, 0, {"┌───────┐", "│       │", "│       │", "│       │", "│       │", "│       │", "└───────┘"}},
    {1, 0, {"┌───────┐", "│       │", "├───────┤", "│       │", "├───────┤", "│       │", "└───────┘"}},
    {2, 1, {"╔═══════╗", "║       ║", "╠═══════╣", "║       ║", "║       ║", "║       ║", "╚═══════╝"}},
    {3, 2, {"╓───────╖", "║       ║", "║       ║", "║       ║", "╟───────╢", "║       ║", "╙───────╜"}},
    {4, 3, {"╒═══╤═══╕", "│   │   │", "│   │   │", "│   │   │", "│   │   │", "│   │   │", "╘═══╧═══╛"}},
    {5, 0, {"┌───────┐", "│       │", "│       │", "├───────┤", "│       │", "│       │", "└───────┘"}},
    {6, 4, {"╔═══╤═══╗", "║   │   ║", "║   │   ║", "╟───┼───╢", "║   │   ║", "║   │   ║", "╚═══╧═══╝"}},
    {7, 5, {"┌───────┐", "│       │", "╞═══╦═══╡", "│   ║   │", "│   ║   │", "│   ║   │", "└───╨───┘"}},
    {8, 4, {"╔═══╤═══╗", "║   │   ║", "║   │   ║", "║   │   ║", "╟───┴───╢", "║       ║", "╚═══════╝"}},
    {9, 0, {"┌───────┐", "│       │", "├───┬───┤", "│   │   │", "├───┴───┤", "│       │", "└───────┘"}},
    {9, 1, {"╔═══════╗", "║       ║", "╠═══╦═══╣", "║   ║   ║", "╠═══╩═══╣", "║       ║", "╚═══════╝"}},
    {9, 2, {"╓───────╖", "║       ║", "╟───╥───╢", "║   ║   ║", "╟───╨───╢", "║       ║", "╙───────╜"}},
    {9, 3, {"╒═══════╕", "│       │", "╞═══╤═══╡", "│   │   │", "╞═══╧═══╡", "│       │", "╘═══════╛"}},
    {9, 4, {"╔═══════╗", "║       ║", "╟───┬───╢", "║   │   ║", "╟───┴───╢", "║       ║", "╚═══════╝"}},
    {9, 5, {"┌───────┐", "│       │", "╞═══╦═══╡", "│   ║   │", "╞═══╩═══╡", "│       │", "└───────┘"}},
    {6, 0, {"┌───┬───┐", "│   │   │", "│   │   │", "├───┼───┤", "│   │   │", "│   │   │", "└───┴───┘"}},
    {6, 1, {"╔═══╦═══╗", "║   ║   ║", "║   ║   ║", "╠═══╬═══╣", "║   ║   ║", "║   ║   ║", "╚═══╩═══╝"}},
    {6, 2, {"╓───╥───╖", "║   ║   ║", "║   ║   ║", "╟───╫───╢", "║   ║   ║", "║   ║   ║", "╙───╨───╜"}},
    {6, 3, {"╒═══╤═══╕", "│   │   │", "│   │   │", "╞═══╪═══╡", "│   │   │", "│   │   │", "╘═══╧═══╛"}},
    {6, 5, {"┌───╥───┐", "│   ║   │", "│   ║   │", "╞═══╬═══╡", "│   ║   │", "│   ║   │", "└───╨───┘"}},
};

TEST(DrawWindow, LayoutsAndFrameStyles) {
  for (const auto& c : kLayoutCases) {
    UseScriptKeys("");
    DrawWindow({.top = 2,
                .left = 3,
                .bottom = 8,
                .right = 11,
                .foreground = 0,
                .background = 7,
                .layout = c.layout,
                .frameStyle = c.style});
    EXPECT_EQ(WindowRows(2, 3, 8, 11), c.rows) << "layout " << c.layout << " style " << c.style;
    // Nothing outside the window is touched without a shadow.
    EXPECT_EQ(ScreenText(9, 1, 14), std::string(14, ' '));
    EXPECT_EQ(ScreenText(2, 12, 3), "   ");
    for (int row = 2; row <= 8; ++row)
      for (int column = 3; column <= 11; ++column) ASSERT_EQ(AttributeAt(row, column), 0x70);
  }
}

TEST(DrawWindow, LowWindowsTakeTheLaterAssignment) {
  struct Case {
    int layout;
    int bottom;
    std::vector<std::string> rows;
  } cases[] = {
      {1, 5, {"┌───┐", "├───┤", "│   │", "└───┘"}}, {1, 4, {"├───┤", "│   │", "└───┘"}},
      {9, 5, {"┌───┐", "├─┴─┤", "│   │", "└───┘"}}, {5, 4, {"┌───┐", "├───┤", "└───┘"}},
      {5, 5, {"┌───┐", "│   │", "├───┤", "└───┘"}}, {3, 5, {"┌───┐", "├───┤", "│   │", "└───┘"}},
  };
  for (const auto& c : cases) {
    UseScriptKeys("");
    DrawWindow(
        {.top = 2, .left = 1, .bottom = c.bottom, .right = 5, .foreground = 0, .background = 7, .layout = c.layout});
    EXPECT_EQ(WindowRows(2, 1, c.bottom, 5), c.rows) << "layout " << c.layout << " bottom " << c.bottom;
  }
}

TEST(DrawWindow, TwoColumnSplitAndHalfHeight) {
  struct Case {
    int right;
    int innerLineColumn;
    int lastBlankColumn;
  } cases[] = {{75, 40, 74}, {74, 40, 73}};
  for (const auto& c : cases) {
    UseScriptKeys("");
    DrawWindow({.top = 4, .left = 5, .bottom = 22, .right = c.right, .foreground = 0, .background = 7, .layout = 6});
    EXPECT_EQ(ScreenText(5, c.innerLineColumn, 1), "│") << c.right;
    EXPECT_EQ(ScreenText(5, 6, c.innerLineColumn - 6), std::string(34, ' ')) << c.right;
    EXPECT_EQ(ScreenText(5, c.innerLineColumn + 1, c.lastBlankColumn - c.innerLineColumn),
              std::string(c.right - 41, ' '))
        << c.right;
    // Height 19: half height 9, the cross divider in window row 10.
    EXPECT_EQ(ScreenText(13, c.innerLineColumn, 1), "┼") << c.right;
    EXPECT_EQ(ScreenText(13, 5, 1), "├") << c.right;
  }
}

TEST(DrawWindow, NormalisesTheRequestInPlace) {
  struct Case {
    WindowRequest in;
    WindowRequest out;
  } cases[] = {
      {{0, 0, 1, 1, -1, 8, -1, -1, 18, -1, ""}, {1, 1, 2, 2, 7, 0, 0, 0, -1, 0, ""}},
      {{23, 80, 26, 85, 16, -2, 10, 6, 20, 4, ""}, {22, 79, 25, 80, 7, 0, 0, 0, -1, 0, ""}},
      {{3, 5, 9, 40, 20, 3, 12, 9, 17, 3, "Titel"}, {3, 5, 9, 40, 7, 3, 0, 0, 17, 3, "Titel"}},
      {{3, 5, 9, 13, 15, 7, 9, 5, -5, 0, "abcd"}, {3, 5, 9, 13, 15, 7, 9, 5, -5, 0, "abcd"}},
      {{3, 5, 9, 13, 15, 7, 9, 5, 16, 0, "abcde"}, {3, 5, 9, 13, 15, 7, 9, 5, 16, 0, ""}},
  };
  for (const auto& c : cases) {
    UseScriptKeys("");
    WindowRequest r = c.in;
    DrawWindow(r);
    const WindowRequest& e = c.out;
    EXPECT_EQ((std::vector<int>{r.top, r.left, r.bottom, r.right, r.foreground, r.background, r.layout, r.frameStyle,
                                r.shadow, r.animation}),
              (std::vector<int>{e.top, e.left, e.bottom, e.right, e.foreground, e.background, e.layout, e.frameStyle,
                                e.shadow, e.animation}))
        << c.in.top << "," << c.in.left << "," << c.in.title;
    EXPECT_EQ(r.title, e.title);
  }
}

TEST(DrawWindow, OutOfRangeValuesDrawTheirReplacements) {
  UseScriptKeys("");
  DrawWindow({.top = 3,
              .left = 70,
              .bottom = 6,
              .right = 85,
              .foreground = 20,
              .background = 1,
              .layout = 12,
              .frameStyle = 9});
  EXPECT_EQ(ScreenText(3, 70, 11), "┌─────────┐");
  EXPECT_EQ(ScreenText(6, 70, 11), "└─────────┘");
  EXPECT_EQ(AttributeAt(4, 80), 0x17);  // foreground 20 becomes 7
  EXPECT_EQ(ScreenText(7, 70, 11), std::string(11, ' '));

  UseScriptKeys("");
  DrawWindow(
      {.top = 12, .left = 30, .bottom = 5, .right = 20, .foreground = 0, .background = 7, .layout = 9, .title = "x"});
  EXPECT_EQ(ScreenRow(12), std::string(80, ' '));
}

TEST(DrawWindow, TitleFitsOrIsDropped) {
  UseScriptKeys("");
  WindowRequest fits{2, 5, 6, 15, 0, 7, 0, 1, -1, 0, "Abcdef"};  // right - left - 4 = 6
  DrawWindow(fits);
  EXPECT_EQ(ScreenText(2, 5, 11), "╔╡Abcdef╞═╗");
  EXPECT_EQ(fits.title, "Abcdef");

  UseScriptKeys("");
  WindowRequest tooLong{2, 5, 6, 15, 0, 7, 0, 1, -1, 0, "Abcdefg"};
  DrawWindow(tooLong);
  EXPECT_EQ(ScreenText(2, 5, 11), "╔═════════╗");
  EXPECT_TRUE(tooLong.title.empty());

  UseScriptKeys("");
  DrawWindow(
      {.top = 2, .left = 5, .bottom = 6, .right = 15, .foreground = 14, .background = 1, .shadow = 16, .title = "Ab"});
  EXPECT_EQ(ScreenText(2, 5, 11), "┌┤Ab├─────┐");
  EXPECT_EQ(AttributeAt(2, 7), 0x1E);
}

// Writes a pattern of characters and attributes over the rows 1-12.
void FillBackground() {
  for (int row = 1; row <= 12; ++row)
    for (int column = 1; column <= 30; ++column) {
      // The foreground runs through 0 to 15, every fifth column adds 16 for blinking, and the
      // background changes by row. That way the dimming shadow meets foregrounds from each of its
      // ranges.
      SetColour((row + column) % 16 + (column % 5 == 0 ? 16 : 0), row % 8);
      MoveCursor(row, column);
      PutText(std::string(1, static_cast<char>('a' + column % 26)));
    }
}

// The shadow is two columns wide on the right and one row high below. It starts one row under the
// window's top and two columns in from its left edge.
bool IsShadowCell(int row, int column) {
  // Window from row 3, column 4 to row 8, column 14.
  return (row >= 4 && row <= 9 && (column == 15 || column == 16)) || (row == 9 && column >= 6 && column <= 16);
}

TEST(DrawWindow, ShadowKindsTouchExactlyTheShadowCells) {
  struct Case {
    int shadow;
    // The expected cell after the shadow, given the cell before.
    int (*attribute)(int before);
    bool block;
  } cases[] = {
      {-1, [](int before) { return before; }, false},
      {18, [](int before) { return before; }, false},
      {20, [](int before) { return before; }, false},
      {4, [](int) { return 0x04; }, true},
      {0, [](int) { return 0x00; }, true},
      {16, [](int) { return 0x07; }, false},
      {17,
       [](int before) {
         int n = (before & 15) + (before & 0x80 ? 16 : 0);
         return n <= 7 ? n : n <= 15 ? n - 8 : n % 8 + 128;
       },
       false},
  };
  for (const auto& c : cases) {
    UseScriptKeys("");
    FillBackground();
    CellScreen before = TheScreen();
    DrawWindow({.top = 3, .left = 4, .bottom = 8, .right = 14, .foreground = 0, .background = 7, .shadow = c.shadow});
    for (int row = 1; row <= 12; ++row)
      for (int column = 1; column <= 30; ++column) {
        if (row >= 3 && row <= 8 && column >= 4 && column <= 14) continue;
        int oldAttribute = before.AttributeAt(row, column);
        int oldChar = before.CharAt(row, column);
        bool shadowed = IsShadowCell(row, column);
        EXPECT_EQ(AttributeAt(row, column), shadowed ? c.attribute(oldAttribute) : oldAttribute)
            << "shadow " << c.shadow << " at " << row << "," << column;
        EXPECT_EQ(CharAt(row, column), shadowed && c.block ? 219 : oldChar)
            << "shadow " << c.shadow << " at " << row << "," << column;
      }
  }
}

TEST(DrawWindow, DimmingShadowExamples) {
  struct Case {
    int foreground;
    int background;
    int expected;
  } cases[] = {{31, 4, 135}, {10, 1, 2}, {7, 5, 7}, {15, 0, 7}, {16, 3, 128}};
  for (const auto& c : cases) {
    UseScriptKeys("");
    SetColour(c.foreground, c.background);
    MoveCursor(5, 12);
    PutText("x");
    DrawWindow({.top = 2,
                .left = 2,
                .bottom = 4,
                .right = 10,
                .foreground = 0,
                .background = 7,
                .shadow = 17});  // shadow cells include row 5, column 12
    EXPECT_EQ(AttributeAt(5, 12), c.expected) << c.foreground;
    EXPECT_EQ(ScreenText(5, 12, 1), "x");
  }
}

TEST(DrawWindow, LeavesTheWindowColoursAndItsPicture) {
  UseScriptKeys("");
  DrawWindow({.top = 4,
              .left = 5,
              .bottom = 22,
              .right = 75,
              .foreground = 0,
              .background = 7,
              .layout = 2,
              .frameStyle = 5,
              .shadow = 16});
  PutText("z");
  EXPECT_EQ(TheScreen().CurrentAttribute(), 0x70);
  UseScriptKeys("");
  DrawWindow({.top = 8,
              .left = 20,
              .bottom = 15,
              .right = 60,
              .foreground = 0,
              .background = 3,
              .frameStyle = 2,
              .shadow = 0});
  EXPECT_EQ(TheScreen().CurrentAttribute(), 0x30);
  EXPECT_EQ(CharAt(16, 22), 219);
  EXPECT_EQ(CharAt(16, 62), 219);
  EXPECT_EQ(CharAt(16, 21), ' ');
  EXPECT_EQ(CharAt(9, 61), 219);
  EXPECT_EQ(CharAt(8, 61), ' ');
}

}  // namespace
