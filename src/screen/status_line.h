// The status line on row 25: texts chosen by number, "#" switches to the key
// colour (14 on 3), "*" back to 0 on 3, "!" to blinking green on black.
#pragma once

#include <string>
#include <vector>

// The program's texts, numbered 0 to 30 (1 to 10 and 20 hold one).
const std::vector<std::string>& StatusTexts();
void ShowStatusLine(const std::vector<std::string>& texts, int number);
// One of the program's texts.
void ShowStatusLine(int number);
