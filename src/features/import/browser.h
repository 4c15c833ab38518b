// The drive and directory browser: files on the left, drives and subdirectories
// on the right; Return picks a file, Shift-F9 renews its date, Shift-F8 shows it
// with the picture viewer.
#pragma once

#include <string>

struct DosWorld;

// path: the caller's current path, left on the directory shown last.
// chosen: the full path of the chosen file, or "" (Esc, or an empty line).
void BrowseFiles(DosWorld& dos, std::string& path, std::string& chosen);
