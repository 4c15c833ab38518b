// The status line on row 25: texts chosen by number, "#" switches to the key
// colour (14 on 3), "*" back to 0 on 3, "!" to blinking green on black.
#pragma once

#include <string>
#include <vector>

void InitStatusTexts(std::vector<std::string>& texts);
void ShowStatusLine(const std::vector<std::string>& texts, int number);
// Uses the program-wide table.
void ShowStatusLine(int number);
