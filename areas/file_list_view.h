// The file list view: an area's list line by line from the work copy, with marks
// for moving ("*", Space) and deleting ("#", Del), F9 copy and F10 external editor.
#pragma once

#include <string>

inline constexpr int kFileListTop = 4;
inline constexpr int kFileListRows = 19;

// Leaves State.LastListKey at 2 (Esc, or Return with nothing marked), -32, -83 or
// -99 (Return with lines marked for moving, deleting or both).
void ShowFileList(const std::string& listPath, const std::string& directory);
