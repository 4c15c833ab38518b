// "FileAreas-^AlphaSort": the file areas ordered by grouping byte and name, with a
// backup of the old table, and "^Aufruf pbutil FI".
#pragma once

#include <string>

void SortFileAreas(const std::string& proboDir);
void RunPbutilFi(const std::string& proboDir);
