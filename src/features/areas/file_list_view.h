// The file list view: an area's list line by line, read into memory, with marks
// for moving ("*", Space) and deleting ("#", Del), F9 copy and F10 external editor.
// Private to features/areas/.
#pragma once

#include <string>

#include "features/setup/program_settings.h"

struct DosWorld;

inline constexpr int kFileListTop = 4;
inline constexpr int kFileListRows = 19;

// What the view was left with: the kinds of marks on the lines at Return (the
// work copy is written then); nothing after Esc or Return with nothing marked.
struct FileListMarks {
  bool toMove = false;
  bool toDelete = false;
};

// F9 copies to settings.copyPath, F10 runs settings.externalEditor.
FileListMarks ShowFileList(DosWorld& dos, const Settings& settings, const std::string& listPath,
                           const std::string& directory);
