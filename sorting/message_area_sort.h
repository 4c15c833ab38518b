// Sorting the message areas after the Hudson areas.
#pragma once

#include <cstdint>
#include <string>

void SortMessageAreas(const std::string& proboDir, std::int16_t& hudsonBaseNumber);
