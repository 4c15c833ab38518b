// What the terminal shows of the cell screen, and the choice of cells to send so
// that it shows the screen as it is now: after a change only the cells that
// changed, after a resize or once the terminal is back from another program every
// cell. The cells go to a writer in runs: cells of one row side by side that share
// one attribute.
// Private to terminal/.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "terminal/cell_screen.h"

struct CellRun {
  int row = 1;     // 1-25
  int column = 1;  // of the first cell, 1-80
  std::uint8_t attribute = 0x07;
  std::string_view characters;  // CP437 bytes, one per cell
};

// Where the cells go: the full-screen terminal, or the plain terminal while another
// program has it.
class CellWriter {
 public:
  virtual void Run(const CellRun& run) = 0;
  // After the last run of a row.
  virtual void RowEnd(int row) = 0;

 protected:
  ~CellWriter() = default;
};

struct ScreenDiff {
  std::array<std::uint8_t, kScreenBytes> shown{};
  bool shownKnown = false;  // false: what the terminal shows is unknown, every cell goes
  bool fits = true;         // the terminal holds 80x25
  bool lent = false;        // another program has the terminal
};

// The terminal changed size; its content is gone. While it does not fit nothing is
// sent; once it does, every cell.
void NoteResize(ScreenDiff& diff, bool fits);
// The terminal goes to another program (Ctrl+Z, a shell, an editor): nothing is sent
// until it is back, and then every cell, as what that program left is unknown.
void NoteLent(ScreenDiff& diff);
void NoteBack(ScreenDiff& diff);
// True when Send can show anything.
bool CanSend(const ScreenDiff& diff);
// Sends the cells that differ from what is shown and takes the screen as shown.
// True when any cell was sent.
bool Send(ScreenDiff& diff, const CellScreen& screen, CellWriter& writer);
// Sends every cell of rows 1 to rows, whatever is shown (and without changing it).
void SendRows(const CellScreen& screen, int rows, CellWriter& writer);
