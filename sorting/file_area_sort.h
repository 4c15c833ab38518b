// Sorting the file areas by group and name, and the call of the Probo utility.
#pragma once

#include <string>

void SortFileAreas(const std::string& proboDir);
void RunPbutilFi(const std::string& proboDir);
