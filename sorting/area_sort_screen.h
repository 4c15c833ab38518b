// The screen pieces both area sorts share: the message window and the name line.
#pragma once

#include <string>

// The window of the message boxes (rows 8-15, columns 20-60, 0 on 3).
void DrawSortWindow();
// 36 blanks centred on row, then the first 36 characters of text centred on it.
void ShowCentredName(const std::string& text, int row);
