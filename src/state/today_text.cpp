#include "state/today_text.h"

#include <ctime>

#include "dos/dos_text.h"
#include "state/program_state.h"

std::string DateText(int day, int month, int year) {
  return LeadingZeros(day, 2) + "." + LeadingZeros(month, 2) + "." + LeadingZeros(year, 4);
}

void BuildTodayText() {
  std::time_t now = std::time(nullptr);
  // localtime_r reads the zone once per run; localtime would look at it again.
  std::tm local{};
  localtime_r(&now, &local);
  State.TodayText = DateText(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}
