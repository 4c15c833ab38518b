// Numbers written through "#"-format texts: "#" is a digit position, "." the
// decimal point, every other character is written as it stands.
#pragma once

#include <string>

// The value rounded to the format's decimals and right-aligned in its digit
// positions (a minus sign takes one of them). A value that needs more positions
// is written in full, with "%" in front of it, in place of the digit field.
std::string FormatNumber(double value, const std::string& format);
