// The two screens the file-area editor and its passes draw around the area list.
// Private to features/areas/.
#pragma once

#include <string>

// The window of the area list with title on its header line and status text s.
void DrawAreaScreen(const std::string& title, int statusNumber);
// Rows 3 to 23 filled with the desktop pattern.
void RepaintDesktop();
