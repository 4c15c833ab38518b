#include "frame/error_log.h"

#include <ctime>

#include "dos/build_info.h"
#include "dos/cp437.h"
#include "dos/dos_file.h"
#include "dos/dos_paths.h"
#include "dos/dos_text.h"
#include "dos/dos_world.h"
#include "dos/exit_status.h"
#include "dos/failure.h"
#include "screen/text_screen.h"
#include "screen/window.h"
#include "terminal/console.h"

namespace {

// Before the settings are there the log goes to the current directory.
const Settings& LogSettings(const ErrorLog& log) {
  static const Settings kNone;
  return log.settings ? *log.settings : kNone;
}

// " 53 " for 53, "-2 " for -2: a blank in place of the sign, one blank after.
std::string SignedNumber(int value) {
  std::string text(1, value < 0 ? '-' : ' ');
  text += std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  return text + " ";
}

std::string TimeOfDayText() {
  std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  return LeadingZeros(local->tm_hour, 2) + ":" + LeadingZeros(local->tm_min, 2) + ":" + LeadingZeros(local->tm_sec, 2);
}

// Appends the entry; false when the log cannot be opened or written.
bool AppendToLog(const ErrorLog& log, DosWorld& dos, const std::string& entry) {
  // A failure of the log is handled here, not by the failure path itself.
  return WithFailureExpected(dos, [&] {
    DosFile file;
    const bool written =
        file.Open(dos, LogSettings(log).programDir + "davazad.err", DosFile::kAppend) && file.Write(entry);
    file.Close();
    return written;
  });
}

// UTF-8 text for the CP437 log: a character the code page lacks becomes "?".
std::string LogText(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto byte = cp437::FromUnicode(cp437::DecodeUtf8(utf8, pos));
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

std::string LogPathText(const ErrorLog& log, DosWorld& dos) {
  const std::string dosPath = LogSettings(log).programDir + "davazad.err";
  const auto host = HostPath(dos, dosPath);
  return cp437::ToUtf8(dosPath) + (host ? " (" + *host + ")" : "");
}

}  // namespace

std::string ErrorLogEntry(int number, int location, const std::string& todayText, const std::string& timeText) {
  const std::string line = std::string(1, '\xC4');
  std::string entry;
  for (int i = 0; i < 50; ++i) entry += line;
  entry += "DAVazad " DAVAZAD_VERSION "ß"_dos;
  for (int i = 0; i < 10; ++i) entry += line;
  entry += "\r\n";
  entry += "Datum : " + todayText + " Zeit: " + timeText + "\r\n";
  entry += "Fehler: Nr " + SignedNumber(number) + " Ln " + SignedNumber(location) + "\r\n";
  return entry;
}

void ReportFailure(ErrorLog& log, DosWorld& dos, int number, int location) {
  // What failed, where on the host and why, for the line on standard error and a
  // fourth line of the log entry; the entry's first three lines stay as they are.
  const std::string detail = FailureDetailText(number, LastFailureDetail(dos));
  if (log.reporting) {
    // A failure inside the failure path itself (drawing the window): end at once.
    log.exitMessage = "davazad: " + detail + " (beim Melden eines Fehlers)";
    throw ProgramExit{exit_status::kFailure};
  }
  log.reporting = true;
  const std::string entry = ErrorLogEntry(number, location, LogSettings(log).todayText, TimeOfDayText()) +
                            "Grund : " + LogText(detail) + "\r\n";
  if (!AppendToLog(log, dos, entry)) {
    log.reporting = false;
    log.exitMessage = "davazad: " + detail + " (Zeile " + std::to_string(location) + "); das Fehlerprotokoll " +
                      LogPathText(log, dos) + " kann nicht geschrieben werden";
    throw ProgramExit{exit_status::kFailure};
  }
  DrawWindow({.top = 10,
              .left = 20,
              .bottom = 14,
              .right = 60,
              .foreground = 13,
              .background = 7,
              .frameStyle = 2,
              .shadow = 16});
  SetColour(9, 7);
  PrintCentered(" Einen Fehler hat's gegeben... ", 12);
  log.reporting = false;
  // A terminal gets its own screen back at the end, taking the window with it; the
  // user still learns that the program failed and where the entry was written.
  log.exitMessage = "davazad: Einen Fehler hat's gegeben: " + detail + " (Zeile " + std::to_string(location) +
                    "); eingetragen in " + LogPathText(log, dos);
  throw ProgramExit{exit_status::kFailure};
}

FailureHandler FailureReporter(ErrorLog& log, DosWorld& dos) {
  return [&log, &dos](int number, int location) { ReportFailure(log, dos, number, location); };
}

FailuresLoggedWith::FailuresLoggedWith(ErrorLog& log, const Settings& settings) : log_(log), saved_(log.settings) {
  log_.settings = &settings;
}
FailuresLoggedWith::~FailuresLoggedWith() { log_.settings = saved_; }
