// "MsGAreas-^AlphaSort": the message areas after the Hudson areas ordered by grouping
// byte and name and renumbered, with a backup of the old file.
#pragma once

#include <cstdint>
#include <string>

#include "features/sorting/area_table_sort.h"

struct DosWorld;

// hudsonBaseNumber 0 is taken as 200 (and set to 200).
void SortMessageAreas(DosWorld& dos, const std::string& proboDir, std::int16_t& hudsonBaseNumber);
// The sort itself, without the questions: the table sorted, the old one in msgareas.sik.
// False when someone else changed the table during every reading: it stays as it was.
// progress hears how far it got (a command's progress line).
bool SortMessageAreaTable(DosWorld& dos, const std::string& proboDir, std::int16_t& hudsonBaseNumber,
                          const SortProgress& progress = {});
