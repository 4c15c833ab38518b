// The local time of day, for the consoles' clocks, and today's date as the
// program shows it.
#pragma once

#include <string>

// Seconds since local midnight, with the fraction.
double SecondsSinceMidnight();

// dd.mm.yyyy of a date.
std::string DateText(int day, int month, int year);
// Today's date as dd.mm.yyyy.
std::string TodayText();
