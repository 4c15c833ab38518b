#include "sorting/message_area_sort.h"

// Placeholder until the feature is built: the menu choice comes straight back.
void SortMessageAreas(const std::string&, std::int16_t&) {}
