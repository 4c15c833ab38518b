// The drive and directory browser: files on the left, drives and subdirectories
// on the right; Return picks a file, Shift-F9 renews its date, Shift-F8 shows it
// with the picture viewer.
// Private to features/import/.
#pragma once

#include <string>

struct DosWorld;

// What the browser was left with: the full path of the chosen file, or "" for
// an empty line chosen or after Esc.
struct BrowsedFile {
  std::string chosen;
  bool escaped = false;
};

// path: the caller's current path, left on the directory shown last.
// pictureViewer: the program Shift-F8 shows the chosen file with.
BrowsedFile BrowseFiles(DosWorld& dos, std::string& path, const std::string& pictureViewer);
