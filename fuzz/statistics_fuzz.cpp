// The daily statistics over any caller log, user file, charge file and time log:
// no read outside a record, the use time is never negative, and nothing is written
// over the label of the total charges.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "dos/dos_world.h"
#include "features/statistics/caller_log.h"
#include "features/statistics/daily_statistics.h"
#include "fuzz/fuzz_support.h"
#include "terminal/cell_screen.h"

namespace {

// Caller records whose day byte is 0 get today's date, so that the fuzzer reaches
// today's calls without guessing the date.
std::string WithTodaysCalls(std::string log) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  for (std::size_t at = 0; at < log.size(); at += kCallerRecordLength) {
    if (log[at] != 0) continue;
    log[at] = static_cast<char>(local.tm_mday);
    if (at + 1 < log.size()) log[at + 1] = static_cast<char>(local.tm_mon + 1);
    if (at + 2 < log.size()) log[at + 2] = static_cast<char>(local.tm_year % 100);
  }
  return log;
}

void WriteOrRemove(const std::string& name, const std::string& bytes) {
  if (bytes.empty())
    RemoveFuzzFile(name);
  else
    WriteFuzzFile(name, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DosWorld& dos = FuzzWorld();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  FuzzFolder();
  Settings settings{.programDir = "C:\\", .proboDir = "C:\\"};
  WriteFuzzFile("binlog.pb", WithTodaysCalls(InputPart(input, 0)));
  WriteFuzzFile("msgbase/users.bbs", InputPart(input, 1));
  WriteOrRemove("zeptele.dat", InputPart(input, 2));
  WriteOrRemove("TIMELOG.PRO", InputPart(input, 3));
  UseFuzzKeys("<Down><End><PgUp><Esc>");
  ShowDailyStatistics(dos, settings);

  const CellScreen& screen = TheScreen();
  const unsigned char use = screen.CharAt(13, 24);
  FUZZ_CHECK(use >= '0' && use <= '9');  // a use time, never a minus sign
  // Where the charge lines are shown, their labels are whole.
  if (screen.CharAt(12, 41) == 'G') FUZZ_CHECK(screen.CharAt(13, 41) == 'G');
  return 0;
}
