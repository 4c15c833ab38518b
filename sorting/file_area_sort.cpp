#include "sorting/file_area_sort.h"

// Placeholder until the feature is built: the menu choice comes straight back.
void SortFileAreas(const std::string&) {}
void RunPbutilFi(const std::string&) {}
