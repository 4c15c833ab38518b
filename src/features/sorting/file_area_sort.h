// "FileAreas-^AlphaSort": the file areas ordered by grouping byte and name, with a
// backup of the old table, and "^Aufruf pbutil FI".
#pragma once

#include <string>

#include "features/sorting/area_table_sort.h"

struct DosWorld;

void SortFileAreas(DosWorld& dos, const std::string& proboDir);
// The sort itself, without the questions: the table sorted, the old one in filecfg.sik.
// False when someone else changed the table during every reading: it stays as it was.
// progress hears how far it got (a command's progress line).
bool SortFileAreaTable(DosWorld& dos, const std::string& proboDir, const SortProgress& progress = {});
// True when the area utility PBUTIL.exe is in the Probo directory.
bool UtilityPresent(DosWorld& dos, const std::string& proboDir);
void RunPbutilFi(DosWorld& dos, const std::string& proboDir);
