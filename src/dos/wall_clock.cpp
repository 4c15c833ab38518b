#include "dos/wall_clock.h"

#include <chrono>
#include <ctime>

#include "dos/dos_text.h"

double SecondsSinceMidnight() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  double fraction = std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

std::string DateText(int day, int month, int year) {
  return LeadingZeros(day, 2) + "." + LeadingZeros(month, 2) + "." + LeadingZeros(year, 4);
}

std::string TodayText() {
  std::time_t now = std::time(nullptr);
  // localtime_r reads the zone once per run; localtime would look at it again.
  std::tm local{};
  localtime_r(&now, &local);
  return DateText(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}
