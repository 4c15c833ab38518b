// Today's date as the program shows it.
#pragma once

#include <string>

// Today's date as dd.mm.yyyy into State.TodayText.
void BuildTodayText();
// dd.mm.yyyy of a date.
std::string DateText(int day, int month, int year);
