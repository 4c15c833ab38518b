// The log view of the statistics: a window of lines on a longer list of text
// lines, moved with the cursor keys, without a highlight bar.
// Private to features/statistics/.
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

// Where the log is shown: rows top to bottom from column, each line padded or
// cut to width, in foreground on background.
struct LogPlace {
  int top = 1;
  int bottom = 5;
  int column = 1;
  int width = 80;
  int foreground = 0;
  int background = 7;
};

// Shows lines 1..count (count >= the rows of the place) a page at a time; returns on Esc.
void ScrollLog(const std::vector<std::string>& lines, int count, const LogPlace& place);
