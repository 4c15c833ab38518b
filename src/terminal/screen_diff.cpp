#include "terminal/screen_diff.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRowBytes = kScreenColumns * 2;

// Sends the runs of one row (index 0-24); cells where skip is true are left out.
// True when any cell was sent.
template <typename Skip>
bool SendRow(const CellScreen& screen, int row, CellWriter& writer, Skip skip) {
  const std::uint8_t* cells = &screen.bytes[row * kRowBytes];
  char characters[kScreenColumns];
  bool sent = false;
  int column = 0;
  while (column < kScreenColumns) {
    if (skip(column)) {
      ++column;
      continue;
    }
    int first = column;
    std::uint8_t attribute = cells[first * 2 + 1];
    while (column < kScreenColumns && !skip(column) && cells[column * 2 + 1] == attribute) {
      characters[column - first] = static_cast<char>(cells[column * 2]);
      ++column;
    }
    writer.Run({row + 1, first + 1, attribute, std::string_view(characters, column - first)});
    sent = true;
  }
  if (sent) writer.RowEnd(row + 1);
  return sent;
}

}  // namespace

void NoteResize(ScreenDiff& diff, bool fits) {
  diff.fits = fits;
  diff.shownKnown = false;
}

void NoteLent(ScreenDiff& diff) { diff.lent = true; }

void NoteBack(ScreenDiff& diff) {
  diff.lent = false;
  diff.shownKnown = false;
}

bool CanSend(const ScreenDiff& diff) { return diff.fits && !diff.lent; }

bool Send(ScreenDiff& diff, const CellScreen& screen, CellWriter& writer) {
  if (!CanSend(diff)) return false;
  bool sent = false;
  for (int row = 0; row < kScreenRows; ++row) {
    const std::uint8_t* now = &screen.bytes[row * kRowBytes];
    std::uint8_t* shown = &diff.shown[row * kRowBytes];
    if (diff.shownKnown && std::memcmp(shown, now, kRowBytes) == 0) continue;
    bool known = diff.shownKnown;
    sent |= SendRow(screen, row, writer, [&](int column) {
      return known && shown[column * 2] == now[column * 2] && shown[column * 2 + 1] == now[column * 2 + 1];
    });
    std::memcpy(shown, now, kRowBytes);
  }
  diff.shownKnown = true;
  return sent;
}

void SendRows(const CellScreen& screen, int rows, CellWriter& writer) {
  for (int row = 0; row < std::min(rows, kScreenRows); ++row) SendRow(screen, row, writer, [](int) { return false; });
}
