#include "screen/window.h"

#include <algorithm>
#include <vector>

#include "screen/text_screen.h"

namespace {

// The line characters of one frame style, by role.
struct FrameCharacters {
  unsigned char topLeft, topRight, bottomLeft, bottomRight;
  unsigned char vertical, horizontal;
  unsigned char dividerLeft, dividerRight;
  unsigned char topJunction, bottomJunction;
  unsigned char innerVertical, innerHorizontal;
  unsigned char innerTopJunction, innerBottomJunction;
  unsigned char cross;
  unsigned char titleLeft, titleRight;
};

// Styles 0-5: single, double, double verticals, double horizontals,
// double outside with single inside, single outside with double inside.
constexpr FrameCharacters kFrames[6] = {
    {218, 191, 192, 217, 179, 196, 195, 180, 194, 193, 179, 196, 194, 193, 197, 180, 195},
    {201, 187, 200, 188, 186, 205, 204, 185, 203, 202, 186, 205, 203, 202, 206, 181, 198},
    {214, 183, 211, 189, 186, 196, 199, 182, 210, 208, 186, 196, 210, 208, 215, 180, 195},
    {213, 184, 212, 190, 179, 205, 198, 181, 209, 207, 179, 205, 209, 207, 216, 181, 198},
    {201, 187, 200, 188, 186, 205, 199, 182, 209, 207, 179, 196, 194, 193, 197, 181, 198},
    {218, 191, 192, 217, 179, 196, 198, 181, 210, 208, 186, 205, 203, 202, 206, 180, 195},
};

std::string Repeat(unsigned char c, int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(c));
}

std::string Chr(unsigned char c) { return std::string(1, static_cast<char>(c)); }

// Builds the row texts of every row kind for one width and split.
struct RowKinds {
  std::string top, bottom, empty, divider;
  std::string splitTop, splitBottom, splitRow, crossDivider, openingDivider, closingDivider;

  RowKinds(const FrameCharacters& f, int width, int a, int b) {
    top = Chr(f.topLeft) + Repeat(f.horizontal, width) + Chr(f.topRight);
    bottom = Chr(f.bottomLeft) + Repeat(f.horizontal, width) + Chr(f.bottomRight);
    empty = Chr(f.vertical) + Repeat(' ', width) + Chr(f.vertical);
    divider = Chr(f.dividerLeft) + Repeat(f.innerHorizontal, width) + Chr(f.dividerRight);
    splitTop =
        Chr(f.topLeft) + Repeat(f.horizontal, a) + Chr(f.topJunction) + Repeat(f.horizontal, b) + Chr(f.topRight);
    splitBottom = Chr(f.bottomLeft) + Repeat(f.horizontal, a) + Chr(f.bottomJunction) + Repeat(f.horizontal, b) +
                  Chr(f.bottomRight);
    splitRow = Chr(f.vertical) + Repeat(' ', a) + Chr(f.innerVertical) + Repeat(' ', b) + Chr(f.vertical);
    auto innerDivider = [&](unsigned char middle) {
      return Chr(f.dividerLeft) + Repeat(f.innerHorizontal, a) + Chr(middle) + Repeat(f.innerHorizontal, b) +
             Chr(f.dividerRight);
    };
    crossDivider = innerDivider(f.cross);
    openingDivider = innerDivider(f.innerTopJunction);
    closingDivider = innerDivider(f.innerBottomJunction);
  }
};

// Row texts 1 to height (index 0 unused), assigned in the layout's order so that
// in a very low window a later assignment replaces an earlier one.
std::vector<std::string> BuildRows(int layout, int height, const RowKinds& k) {
  std::vector<std::string> rows(static_cast<std::size_t>(height) + 1);
  auto set = [&](int row, const std::string& text) {
    if (row >= 1 && row <= height) rows[static_cast<std::size_t>(row)] = text;
  };
  auto range = [&](int from, int to, const std::string& text) {
    for (int row = from; row <= to; ++row) set(row, text);
  };
  const int h = height;
  const int m = h / 2;
  switch (layout) {
    case 1:
      set(1, k.top), set(2, k.empty), set(3, k.divider), range(4, h - 3, k.empty);
      set(h - 2, k.divider), set(h - 1, k.empty), set(h, k.bottom);
      break;
    case 2: set(1, k.top), set(2, k.empty), set(3, k.divider), range(4, h - 1, k.empty), set(h, k.bottom); break;
    case 3:
      set(1, k.top), range(2, h - 3, k.empty), set(h - 2, k.divider), set(h - 1, k.empty);
      set(h, k.bottom);
      break;
    case 4: set(1, k.splitTop), range(2, h - 1, k.splitRow), set(h, k.splitBottom); break;
    case 5:
      set(1, k.top), range(2, m, k.empty), set(m + 1, k.divider), range(m + 2, h - 1, k.empty);
      set(h, k.bottom);
      break;
    case 6:
      set(1, k.splitTop), range(2, m, k.splitRow), set(m + 1, k.crossDivider);
      range(m + 2, h - 1, k.splitRow), set(h, k.splitBottom);
      break;
    case 7:
      set(1, k.top), set(2, k.empty), set(3, k.openingDivider), range(4, h - 1, k.splitRow);
      set(h, k.splitBottom);
      break;
    case 8:
      set(1, k.splitTop), range(2, h - 3, k.splitRow), set(h - 2, k.closingDivider);
      set(h - 1, k.empty), set(h, k.bottom);
      break;
    case 9:
      set(1, k.top), set(2, k.empty), set(3, k.openingDivider), range(4, h - 3, k.splitRow);
      set(h - 2, k.closingDivider), set(h - 1, k.empty), set(h, k.bottom);
      break;
    default: set(1, k.top), range(2, h - 1, k.empty), set(h, k.bottom); break;
  }
  return rows;
}

template <typename T>
void Clamp(T& value, int low, int high) {
  if (value < low) value = static_cast<T>(low);
  if (value > high) value = static_cast<T>(high);
}

template <typename T>
void ReplaceOutside(T& value, int low, int high, int replacement) {
  if (value < low || value > high) value = static_cast<T>(replacement);
}

void Normalise(WindowRequest& r) {
  Clamp(r.top, 1, 22);
  Clamp(r.bottom, 2, 25);
  Clamp(r.right, 2, 80);
  Clamp(r.left, 1, 79);
  ReplaceOutside(r.foreground, 0, 15, 7);
  ReplaceOutside(r.background, 0, 7, 0);
  ReplaceOutside(r.layout, 0, 9, 0);
  ReplaceOutside(r.frameStyle, 0, 5, 0);
  if (r.shadow > 17) r.shadow = -1;
  ReplaceOutside(r.animation, 0, 3, 0);
  if (static_cast<int>(r.title.size()) > r.right - r.left - 4) r.title.clear();
}

bool OnScreen(int row, int column) { return row >= 1 && row <= 25 && column >= 1 && column <= 80; }

// Columns right + 1 and right + 2 of rows top + 1 to bottom + 1, then row
// bottom + 1 from column left + 2 to right: every shadow cell once.
template <typename Fn>
void ForEachShadowCell(const WindowRequest& r, Fn fn) {
  for (int row = r.top + 1; row <= r.bottom + 1; ++row)
    for (int column = r.right + 1; column <= r.right + 2; ++column)
      if (OnScreen(row, column)) fn(row, column);
  for (int column = r.left + 2; column <= r.right; ++column)
    if (OnScreen(r.bottom + 1, column)) fn(r.bottom + 1, column);
}

int DimmedAttribute(int colour) {
  if (colour <= 7) return colour;
  if (colour <= 15) return colour - 8;
  return colour % 8 + 128;
}

void LayShadow(const WindowRequest& r) {
  if (r.shadow < 0) return;
  if (r.shadow <= 15) {
    SetColour(r.shadow, 0);
    ForEachShadowCell(r, [](int row, int column) {
      MoveCursor(row, column);
      PutText(Chr(219));
    });
  } else if (r.shadow == 16) {
    ForEachShadowCell(r, [](int row, int column) { SetAttributeAt(row, column, 7); });
  } else {
    ForEachShadowCell(
        r, [](int row, int column) { SetAttributeAt(row, column, DimmedAttribute(ForegroundAt(row, column))); });
  }
}

}  // namespace

void DrawWindow(WindowRequest& request) {
  Normalise(request);
  const WindowRequest& r = request;
  const FrameCharacters& frame = kFrames[r.frameStyle];
  // An upside-down request (no caller makes one) draws nothing but its shadow.
  const int height = std::max(r.bottom - r.top + 1, 0);
  const int width = std::max(r.right - r.left - 1, 0);
  const int a = width % 2 == 1 ? (width - 1) / 2 : width / 2;
  const int b = std::max(width - 1 - a, 0);
  const std::vector<std::string> rows = BuildRows(r.layout, height, RowKinds(frame, width, a, b));

  SetColour(r.foreground, r.background);
  for (int i = 1; i <= height; ++i) {
    MoveCursor(r.top + i - 1, r.left);
    PutText(rows[static_cast<std::size_t>(i)]);
  }
  LayShadow(r);
  if (!r.title.empty()) {
    SetColour(r.foreground, r.background);
    MoveCursor(r.top, r.left + 1);
    PutText(Chr(frame.titleLeft) + r.title + Chr(frame.titleRight));
  }
  // The shadow may have changed the colours; the caller goes on in the window's.
  SetColour(r.foreground, r.background);
}

void DrawWindow(WindowRequest&& request) { DrawWindow(request); }
