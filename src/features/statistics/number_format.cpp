#include "features/statistics/number_format.h"

#include <cmath>
#include <cstdio>

std::string FormatNumber(double value, const std::string& format) {
  // The digit field is the run from the first "#" to the last "#" or ".".
  std::size_t first = format.find('#');
  if (first == std::string::npos) return format;
  std::size_t last = format.find_last_of("#.");
  std::string field = format.substr(first, last - first + 1);
  std::size_t point = field.find('.');
  int decimals = 0;
  if (point != std::string::npos)
    for (std::size_t i = point + 1; i < field.size(); ++i) decimals += field[i] == '#';

  char digits[400];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
  std::string number = digits;
  // Rounding can leave "-0.00"; it is written as zero.
  if (number.front() == '-' && number.find_first_not_of("-0.") == std::string::npos) number.erase(0, 1);

  std::string shown =
      number.size() <= field.size() ? std::string(field.size() - number.size(), ' ') + number : "%" + number;
  return format.substr(0, first) + shown + format.substr(last + 1);
}
