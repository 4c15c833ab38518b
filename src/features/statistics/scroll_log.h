// The log view of the statistics: a window of lines on a longer list of text
// lines, moved with the cursor keys, without a highlight bar.
#pragma once

#include <string>
#include <vector>

struct LogView {
  int first = 1;    // first visible line (1-based)
  int last = 5;     // last visible line
  int visible = 5;  // number of visible lines
};

// The view after key over count lines (count >= visible).
LogView MoveLogView(LogView view, const std::string& key, int count);

// Shows lines 1..count (count >= 5) five at a time in rows top to bottom from column,
// each padded or cut to width, in foreground on background; returns on Esc.
void ScrollLog(const std::vector<std::string>& lines, int count, int width, int top, int bottom, int column,
               int foreground, int background);
