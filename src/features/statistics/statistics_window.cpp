#include "features/statistics/statistics_window.h"

#include <cmath>

#include "dos/cp437.h"
#include "dos/dos_text.h"
#include "dos/wall_clock.h"
#include "features/statistics/caller_log.h"
#include "features/statistics/number_format.h"
#include "screen/text_screen.h"
#include "screen/window.h"

namespace {

// A value written in full can be longer than the rest of its row (a charge file
// may hold any double); it is cut at column 80 so that it never runs on into the
// rows below.
void Write(int row, int column, int foreground, int background, const std::string& text) {
  SetColour(foreground, background);
  MoveCursor(row, column);
  PutText(text.substr(0, static_cast<std::size_t>(81 - column)));
}

// The real time of day as hh:mm:ss (the program's clock may run on script time).
std::string TimeOfDay() {
  long long s = static_cast<long long>(std::floor(SecondsSinceMidnight())) % 86400;
  return LeadingZeros(s / 3600, 2) + ":" + LeadingZeros(s / 60 % 60, 2) + ":" + LeadingZeros(s % 60, 2);
}

// A charge in its field; one that is no finite number (the charge file holds
// an infinity or a NaN) is said to be invalid there, right-aligned as a number.
std::string ChargeText(double value) {
  const std::string format = "######.##";
  if (std::isfinite(value)) return FormatNumber(value, format);
  const std::string invalid = "ungültig"_dos;
  return std::string(format.size() - invalid.size(), ' ') + invalid;
}

}  // namespace

void ShowStatisticsWindow(const std::string& todayText) {
  DrawWindow(
      {.top = 4, .left = 2, .bottom = 22, .right = 77, .foreground = 0, .background = 7, .layout = 2, .shadow = 16});
  Write(5, 6, 14, 0, " Chronik ");
  Write(7, 6, 0, 7, "Datum           : " + todayText);
  Write(7, 53, 0, 7, "Uhrzeit: ");
  Write(7, 63, 0, 7, TimeOfDay());
  Write(9, 6, 0, 7, "Letzter Anrufer : ");
  Write(11, 6, 0, 7, "Tagesanrufer    : ");
  Write(12, 6, 0, 7, "Gesamtanrufer   : ");
  Write(13, 6, 0, 7, "System genutzt  : ");
  // The log's frame, without a shadow; its right and lower edges again in white,
  // so that the log looks sunk in.
  DrawWindow({.top = 15, .left = 4, .bottom = 21, .right = 76, .foreground = 0, .background = 7});
  Write(15, 76, 15, 7, "┐"_dos);
  for (int row = 16; row <= 20; ++row) Write(row, 76, 15, 7, "│"_dos);
  std::string bottom;
  for (int i = 0; i < 71; ++i) bottom += "─"_dos;
  Write(21, 5, 15, 7, bottom + "┘"_dos);
  Write(20, 3, 15, 7, std::string(1, '\x19'));
  SetColour(15, 7);
}

void ShowLastCaller(const std::string& name) { Write(9, 25, 15, 7, name.substr(0, 29)); }

void ShowUsersInTotal(std::int64_t users) {
  Write(14, 6, 0, 7, "Gesamtuser      :");
  Write(14, 23, 15, 7, FormatNumber(static_cast<double>(users), "    #####"));
}

void ShowCharges(double count, double lastCall, double today, double total) {
  Write(12, 33, 0, 7, FormatNumber(count, "(#####)"));
  Write(11, 41, 0, 7, "Gebühren letzter Anruf: "_dos);
  Write(11, 65, 15, 7, ChargeText(lastCall));
  Write(12, 41, 0, 7, "Gebühren heute        : "_dos);
  Write(12, 65, 15, 7, ChargeText(today));
  Write(13, 41, 0, 7, "Gebühren gesamt       : "_dos);
  Write(13, 65, 15, 7, ChargeText(total));
}

void ShowCallersToday(int callers) { Write(11, 26, 15, 7, FormatNumber(callers, "######")); }

void ShowCallersInTotal(std::int64_t callers) {
  Write(12, 26, 15, 7, FormatNumber(static_cast<double>(callers), "######"));
}

// The use time and share end before column 41, where the total charges begin; a
// use time of many lines in use all day could otherwise run over their label.
void ShowUseTime(std::int64_t seconds) {
  constexpr std::size_t kFieldWidth = 41 - 24;
  std::string text = SecondsToClock(seconds) + FormatNumber(seconds * 100.0 / 86400.0, " ###.##%");
  Write(13, 24, 15, 7, text.substr(0, kFieldWidth));
}
