#include "screen/text_screen.h"

#include <algorithm>
#include <cstring>

#include "terminal/cell_screen.h"
#include "terminal/console.h"

namespace {
CellScreen& S() { return TheScreen(); }
void Touched() { TheConsole().PresentSoon(S()); }
}  // namespace

void SetColour(int foreground, int background) {
  S().foreground = foreground;
  S().background = background;
}

void SetBackground(int background) { S().background = background; }

void MoveCursor(int row, int column) {
  S().cursorRow = row;
  S().cursorColumn = column;
}

void MoveCursor(int row, int column, int visibility) {
  MoveCursor(row, column);
  SetCursorVisible(visibility);
}

void MoveCursorToColumn(int column) { S().cursorColumn = column; }

void SetCursorVisible(int visible) { S().cursorVisible = visible != 0; }

void SetCursorShape(int firstLine, int lastLine) {
  S().cursorFirstLine = firstLine;
  S().cursorLastLine = lastLine;
  S().cursorVisible = true;
}

void ClearScreen() {
  CellScreen& s = S();
  std::uint8_t attribute = s.CurrentAttribute();
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) s.SetCell(row, column, ' ', attribute);
  MoveCursor(1, 1);
  Touched();
}

void PutText(const std::string& text, bool lineEnd) {
  CellScreen& s = S();
  const std::uint8_t attribute = s.CurrentAttribute();
  std::size_t next = 0;
  if (s.cursorColumn < 1) s.cursorColumn = 1;
  while (next < text.size()) {
    if (s.cursorColumn > kScreenColumns) {
      // Text that runs past column 80 continues on the next row, as on the PC;
      // on row 25 it stays there instead of scrolling.
      if (s.cursorRow >= kScreenRows) break;
      ++s.cursorRow;
      s.cursorColumn = 1;
    }
    std::size_t run = std::min(text.size() - next, static_cast<std::size_t>(kScreenColumns - s.cursorColumn + 1));
    if (s.cursorRow >= 1 && s.cursorRow <= kScreenRows && s.cursorColumn >= 1) {
      std::uint8_t* cell = s.bytes.data() + (s.cursorRow - 1) * 160 + (s.cursorColumn - 1) * 2;
      // A cell is two bytes, character then attribute: written as one. The text is
      // read through its own pointer, which the writes to the cells cannot change.
      const char* from = text.data() + next;
      for (std::size_t k = 0; k < run; ++k) {
        const std::uint8_t pair[2] = {static_cast<std::uint8_t>(from[k]), attribute};
        std::memcpy(cell + 2 * k, pair, 2);
      }
      s.dirtyRows |= 1u << (s.cursorRow - 1);
    }
    next += run;
    s.cursorColumn += static_cast<int>(run);
  }
  if (lineEnd) {
    s.cursorColumn = 1;
    if (s.cursorRow < kScreenRows) ++s.cursorRow;
  }
  Touched();
}

std::string ReadKey() { return TheConsole().ReadKey(); }

int CharAt(int row, int column) { return S().CharAt(row, column); }
int CursorRow() { return S().cursorRow; }
int CursorColumn() { return std::min(S().cursorColumn, kScreenColumns); }

void SaveScreenRows(int firstRow, int lastRow, ScreenArray& buffer) {
  int start = (firstRow - 1) * 160;
  int count = (lastRow - firstRow) * 160 + 160;
  if (buffer.size() < static_cast<std::size_t>(start) + count) buffer.resize(static_cast<std::size_t>(start) + count);
  const CellScreen& s = S();
  for (int i = 0; i < count; ++i) buffer[start + i] = s.Byte(start + i);
}

void RestoreScreenRows(int firstRow, int lastRow, const ScreenArray& buffer) {
  int start = (firstRow - 1) * 160;
  int count = (lastRow - firstRow) * 160 + 160;
  CellScreen& s = S();
  for (int i = 0; i < count && start + i < static_cast<int>(buffer.size()); ++i)
    s.SetByte(start + i, static_cast<std::uint8_t>(buffer[start + i]));
  Touched();
}

int ScreenRectSize(int left, int right, int top, int bottom) { return (right - left + 1) * (bottom - top + 1) * 2; }

void SaveScreenRect(int left, int right, int top, int bottom, ScreenArray& array) {
  std::size_t needed = static_cast<std::size_t>(ScreenRectSize(left, right, top, bottom)) + 1;
  if (array.size() < needed) array.resize(needed);
  const CellScreen& s = S();
  int k = 0;
  for (int row = top; row <= bottom; ++row)
    for (int j = 0; j <= (right - left) * 2 + 1; ++j) array[k++] = s.Byte((row - 1) * 160 + (left - 1) * 2 + j);
}

void RestoreScreenRect(int left, int right, int top, int bottom, const ScreenArray& array) {
  CellScreen& s = S();
  int k = 0;
  for (int row = top; row <= bottom; ++row)
    for (int j = 0; j <= (right - left) * 2 + 1 && k < static_cast<int>(array.size()); ++j)
      s.SetByte((row - 1) * 160 + (left - 1) * 2 + j, static_cast<std::uint8_t>(array[k++]));
  Touched();
}

int ForegroundAt(int row, int column) {
  int a = S().AttributeAt(row, column);
  return a > 127 ? (a - 128) % 16 + 16 : a % 16;
}

void SetAttributeAt(int row, int column, int attribute) {
  S().SetByte((row - 1) * 160 + (column - 1) * 2 + 1, static_cast<std::uint8_t>(attribute));
}

void PrintCentered(const std::string& text, int row) {
  int length = static_cast<int>(text.size());
  MoveCursor(row, std::max(0, (80 - length) / 2) + 1, 0);
  PutText(text);
}

std::string GetKey() {
  for (;;) {
    std::string key = TheConsole().WaitKey(-1);
    if (!key.empty()) return key;
  }
}

void WaitAnyKey() { GetKey(); }

bool DisplayDue() { return TheConsole().PresentDue(); }

void WaitKeyOrSeconds(double seconds) { TheConsole().WaitKey(seconds); }

void PlayTones(const std::string& toneText) { TheConsole().PlayTones(toneText); }
void Beep() { TheConsole().Beep(); }
double Clock() { return TheConsole().Clock(); }

std::string UpperKey(const std::string& key) {
  if (key.size() != 1) return key;
  char c = key[0];
  if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
  return key;
}
