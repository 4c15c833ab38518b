// The file list view: an area's list line by line, read into memory, with marks
// for moving ("*", Space) and deleting ("#", Del), F9 copy and F10 external editor.
#pragma once

#include <string>

struct DosWorld;

inline constexpr int kFileListTop = 4;
inline constexpr int kFileListRows = 19;

// Leaves State.LastListKey at list_key::kEscape (Esc, or Return with nothing
// marked), kMarkedToMove, kMarkedToDelete or kMarkedToMoveAndDelete.
void ShowFileList(DosWorld& dos, const std::string& listPath, const std::string& directory);
