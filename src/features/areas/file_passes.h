// The editor's file operations on the work copy: the single-file copy to the copy
// path (F9), the move pass ("*" lines) and the delete pass ("#" lines).
// Private to features/areas/.
#pragma once

#include <string>

#include "features/areas/area_list.h"
#include "features/areas/marked_files.h"
#include "probo/file_list.h"

struct DosWorld;

// Copies the file of one list line from directory to copyPath and reports the
// result; the screen rows under the boxes are restored.
void CopyToCopyPath(DosWorld& dos, const std::string& line, const std::string& directory, const std::string& copyPath);

// Moves the files marked "*" to a target area chosen by the user in the area list
// of proboDir. False when the user left the target list with Esc (nothing changed).
bool MovePass(DosWorld& dos, const std::string& proboDir, AreaListPosition& areaList, const std::string& sourceListPath,
              const std::string& sourceDirectory);

// Deletes the files marked "#" after a question each and writes the list without
// the "#" and "!" lines; the work copy is deleted at the end.
void DeletePass(DosWorld& dos, const std::string& sourceListPath, const std::string& sourceDirectory);

// Tells the user why a pass left the source list and its files alone (changed
// meanwhile, not replaceable, no journal, a rewrite refused or failed), with
// nothingDone as the last line; false for a notice of another kind.
bool ReportSourceListNotice(const PassNotice& notice, const std::string& nothingDone);
