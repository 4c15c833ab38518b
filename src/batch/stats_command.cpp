// davazad stats [--date DD.MM.YYYY] [--json]: the figures of the statistics
// window and the day log, as lines for people or as one JSON object (the schema
// is docs/stats.schema.json). A charge that is no finite number is a finding,
// shown as such in both forms, never as a number.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "batch/batch_commands.h"
#include "batch/report_text.h"
#include "dos/cp437.h"
#include "dos/dos_text.h"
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

// YYYY-MM-DD of a checked DD.MM.YYYY.
std::string IsoDateOf(const std::string& date) {
  return date.substr(6, 4) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2);
}

// The calls of the day log without the blank lines that fill the window.
std::vector<std::string> CallLines(const DailyFigures& figures) {
  return {figures.dayLog.begin(),
          figures.dayLog.begin() + std::min<std::size_t>(figures.callersToday, figures.dayLog.size())};
}

// A charge with its label; only finite values are figures.
struct Charge {
  const char* label;
  const char* column;  // the label of the text form, up to its colon
  double value;
};

std::vector<Charge> ChargesOf(const ChargeFigures& c) {
  return {{"Gebühren letzter Anruf", "Gebühren letzter Anruf: ", c.lastCall},
          {"Gebühren heute", "Gebühren heute        : ", c.today},
          {"Gebühren gesamt", "Gebühren gesamt       : ", c.total}};
}

// What the charge file holds that is no number: one line each.
std::vector<std::string> Findings(const DailyFigures& f) {
  std::vector<std::string> findings;
  if (!f.charges) return findings;
  for (const Charge& charge : ChargesOf(*f.charges)) {
    if (std::isfinite(charge.value)) continue;
    const char* what = std::isnan(charge.value) ? "nan" : charge.value > 0 ? "inf" : "-inf";
    findings.push_back("Gebührendatei " + Shown(f.charges->file) + ": " + charge.label + " ist keine gültige Zahl (" +
                       what + ")");
  }
  return findings;
}

void PrintText(const DailyFigures& f, const std::vector<std::string>& findings, const BatchOutput& out) {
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
    for (const Charge& charge : ChargesOf(*c))
      out.Finding(charge.column +
                  (std::isfinite(charge.value) ? FormatNumber(charge.value, "######.##") : std::string("ungültig")));
  }
  out.Finding("Chronik:");
  for (const std::string& line : CallLines(f)) out.Finding(Shown(TrimTrailingBlanks(line)));
  for (const std::string& finding : findings) out.Finding("Befund: " + finding);
}

// A board text as a JSON string: CP437 to UTF-8 whatever the locale, as JSON is UTF-8.
std::string JsonOfBoardText(const std::string& dosText) { return JsonText(cp437::ToUtf8(dosText)); }

// The shortest text that reads back as the same double; null for what is no number.
std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

template <typename Integer>
std::string Optional(const std::optional<Integer>& value) {
  return value ? std::to_string(*value) : "null";
}

// HH:MM:SS of a call's time; null for a time that is no time of a day.
std::string JsonTime(const LogTimes& times, const std::string& text) {
  if (!times.timesValid) return "null";
  std::string iso = text;
  for (char& c : iso)
    if (c == '.') c = ':';
  return JsonText(iso);
}

std::string JsonCall(const LoggedCall& call) {
  return "{\"first_column_number\": " + std::to_string(call.firstColumnNumber) +
         ", \"name\": " + JsonOfBoardText(call.name) + ", \"location\": " + JsonOfBoardText(call.location) +
         ", \"login\": " + JsonTime(call.times, call.times.loginTime) +
         ", \"logout\": " + JsonTime(call.times, call.times.logoutTime) +
         ", \"use_seconds\": " + std::to_string(UseSeconds(call.times)) +
         ", \"last_column_number\": " + std::to_string(call.lastColumnNumber) + "}";
}

void PrintJson(const DailyFigures& f, const std::vector<std::string>& findings, const BatchOutput& out) {
  std::string json = "{\"date\": " + JsonText(IsoDateOf(f.date));
  json += ", \"last_caller\": " + (f.lastCaller ? JsonOfBoardText(*f.lastCaller) : "null");
  json += ", \"callers_today\": " + std::to_string(f.callersToday);
  json += ", \"callers_total\": " + Optional(f.callersInTotal);
  json += ", \"use_seconds\": " + std::to_string(f.useSeconds);
  json += ", \"use_time\": " + JsonText(SecondsToClock(f.useSeconds));
  json += ", \"use_percent\": " + Number(f.useSeconds * 100.0 / 86400.0);
  json += ", \"users\": " + Optional(f.users);
  if (const auto& c = f.charges)
    json += ", \"charges\": {\"units\": " + std::to_string(static_cast<std::int32_t>(c->count)) +
            ", \"last_call\": " + Number(c->lastCall) + ", \"today\": " + Number(c->today) +
            ", \"total\": " + Number(c->total) + "}";
  else
    json += ", \"charges\": null";
  json += ", \"day_log\": [";
  for (std::size_t i = 0; i < f.calls.size(); ++i) json += (i ? ", " : "") + JsonCall(f.calls[i]);
  json += "], \"findings\": [";
  for (std::size_t i = 0; i < findings.size(); ++i) json += (i ? ", " : "") + JsonText(findings[i]);
  out.Data(json + "]}");
}

}  // namespace

int RunStats(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  if (!arguments.words.empty()) {
    out.Error(arguments.command, "unerwartetes Argument " + arguments.words[0]);
    return exit_status::kUsage;
  }
  const bool dated = arguments.Has("--date");
  const std::string date = dated ? arguments.Value("--date") : arguments.settings.todayText;
  if (!IsDate(date)) {
    out.Error(arguments.command, "--date " + date + ": erwartet TT.MM.JJJJ");
    return exit_status::kUsage;
  }
  const Settings& settings = arguments.settings;
  const LogProgress progress = [&](std::int64_t read, std::int64_t records) {
    out.Progress([&] {
      return "davazad stats: " +
             CountedOf(static_cast<std::size_t>(read), static_cast<std::size_t>(records), "Anruf", "Anrufen") +
             " im Anruferlog gelesen";
    });
  };
  const DailyFigures figures = GatherDailyFigures(dos, settings.proboDir, settings.programDir, date, dated, progress);
  if (!figures.found) {
    out.Error(arguments.command, "Kann die Probo-Dateien nicht finden (" + Shown(settings.proboDir) + "binlog.pb)");
    return exit_status::kFailure;
  }
  const std::vector<std::string> findings = Findings(figures);
  if (arguments.Has("--json")) {
    PrintJson(figures, findings, out);
    // Standard output holds the data (often into a file); the findings go where
    // cron and the journal see them too.
    for (const std::string& finding : findings) out.Error(arguments.command, finding);
  } else
    PrintText(figures, findings, out);
  return findings.empty() ? exit_status::kDone : exit_status::kFindings;
}
