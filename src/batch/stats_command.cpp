// davazad stats [--date DD.MM.YYYY] [--json]: the figures of the statistics
// window and the day log, as lines or as one JSON object.
#include <cstdio>
#include <sstream>

#include "batch/batch_commands.h"
#include "batch/report_text.h"
#include "dos/dos_text.h"
#include "state/program_state.h"
#include "features/statistics/caller_log.h"
#include "features/statistics/daily_statistics.h"
#include "features/statistics/number_format.h"

namespace {

bool IsDate(const std::string& text) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  const int day = std::stoi(text.substr(0, 2));
  const int month = std::stoi(text.substr(3, 2));
  return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// The calls of the day log without the blank lines that fill the window.
std::vector<std::string> Calls(const DailyFigures& figures) {
  return {figures.dayLog.begin(), figures.dayLog.begin() + std::min<std::size_t>(figures.callersToday, figures.dayLog.size())};
}

void PrintText(const DailyFigures& f, const BatchOutput& out) {
  out.Finding("Datum           : " + f.date);
  if (f.lastCaller) out.Finding("Letzter Anrufer : " + Shown(f.lastCaller->substr(0, 29)));
  out.Finding("Tagesanrufer    : " + FormatNumber(f.callersToday, "######"));
  if (f.callersInTotal)
    out.Finding("Gesamtanrufer   : " + FormatNumber(static_cast<double>(*f.callersInTotal), "######"));
  out.Finding("System genutzt  : " + SecondsToClock(f.useSeconds) +
              FormatNumber(f.useSeconds * 100.0 / 86400.0, " ###.##%"));
  if (f.users) out.Finding("Gesamtuser      :" + FormatNumber(static_cast<double>(*f.users), "    #####"));
  if (const auto& c = f.charges) {
    out.Finding("Gebühreneinheiten     : " + FormatNumber(c->count, "(#####)"));
    out.Finding("Gebühren letzter Anruf: " + FormatNumber(c->lastCall, "######.##"));
    out.Finding("Gebühren heute        : " + FormatNumber(c->today, "######.##"));
    out.Finding("Gebühren gesamt       : " + FormatNumber(c->total, "######.##"));
  }
  out.Finding("Chronik:");
  for (const std::string& line : Calls(f)) out.Finding(Shown(TrimTrailingBlanks(line)));
}

std::string Number(double value) {
  std::ostringstream text;
  text.precision(15);
  text << value;
  return text.str();
}

void PrintJsonText(const DailyFigures& f, const BatchOutput& out) {
  std::string json = "{\"date\": " + JsonText(f.date);
  json += ", \"last_caller\": " + (f.lastCaller ? JsonText(Shown(*f.lastCaller)) : "null");
  json += ", \"callers_today\": " + std::to_string(f.callersToday);
  json += ", \"callers_total\": " + (f.callersInTotal ? std::to_string(*f.callersInTotal) : "null");
  json += ", \"use_seconds\": " + std::to_string(f.useSeconds);
  json += ", \"use_time\": " + JsonText(SecondsToClock(f.useSeconds));
  json += ", \"use_percent\": " + Number(f.useSeconds * 100.0 / 86400.0);
  json += ", \"users\": " + (f.users ? std::to_string(*f.users) : "null");
  if (const auto& c = f.charges)
    json += ", \"charges\": {\"units\": " + Number(c->count) + ", \"last_call\": " + Number(c->lastCall) +
            ", \"today\": " + Number(c->today) + ", \"total\": " + Number(c->total) + "}";
  else
    json += ", \"charges\": null";
  json += ", \"day_log\": [";
  const std::vector<std::string> calls = Calls(f);
  for (std::size_t i = 0; i < calls.size(); ++i) json += (i ? ", " : "") + JsonText(Shown(TrimTrailingBlanks(calls[i])));
  out.Finding(json + "]}");
}

}  // namespace

int RunStats(const BatchArguments& arguments, const BatchOutput& out) {
  if (!arguments.words.empty()) {
    out.Error(arguments.command, "unerwartetes Argument " + arguments.words[0]);
    return exit_status::kUsage;
  }
  const bool dated = arguments.Has("--date");
  const std::string date = dated ? arguments.Value("--date") : State.TodayText;
  if (!IsDate(date)) {
    out.Error(arguments.command, "--date " + date + ": erwartet TT.MM.JJJJ");
    return exit_status::kUsage;
  }
  const DailyFigures figures = GatherDailyFigures(date, dated);
  if (!figures.found) {
    out.Error(arguments.command, "Kann die Probo-Dateien nicht finden (" + Shown(State.ProboDir) + "binlog.pb)");
    return exit_status::kFailure;
  }
  if (arguments.Has("--json"))
    PrintJsonText(figures, out);
  else
    PrintText(figures, out);
  return exit_status::kDone;
}
