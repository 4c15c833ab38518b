// davazad sort files|messages [--utility]: the two area sorts of the menu with
// their backups, without the questions, and the new order printed.
#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "command/command.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "features/sorting/area_sort_screen.h"
#include "features/sorting/file_area_sort.h"
#include "features/sorting/message_area_sort.h"

namespace {

struct SortedTable {
  const char* file;
  std::size_t recordLength;
  std::size_t nameOffset;
  std::size_t nameLength;
};
constexpr SortedTable kFileAreas{"filecfg.pro", 266, 0, 80};
constexpr SortedTable kMessageAreas{"msgareas.pb", 300, 2, 31};

// The new order: one line per area, its number and its name.
void ReportOrder(DosWorld& dos, const std::string& proboDir, const SortedTable& sorted, const BatchOutput& out) {
  if (out.quiet) return;
  RecordFile table;
  if (!table.Open(dos, proboDir + sorted.file, sorted.recordLength)) return;
  const std::int64_t count = table.RoundedCount();
  for (std::int64_t n = 1; n <= count; ++n) {
    const std::string name = CleanText(table.Read(n).substr(sorted.nameOffset, sorted.nameLength));
    out.Report(LeadingZeros(n, 4) + "  " + Shown(name));
  }
}

// "davazad sort: filecfg.pro: Area 1234 von 9999 gelesen"
std::string ProgressText(const SortedTable& sorted, SortStep step, std::int64_t done, std::int64_t total) {
  const std::string of = "Area " + std::to_string(done) + " von " + std::to_string(total);
  std::string text = "davazad sort: " + std::string(sorted.file) + ": ";
  switch (step) {
    case SortStep::kReading: return text + of + " gelesen";
    case SortStep::kWriting: return text + of + " in die neue Fassung geschrieben";
    case SortStep::kSaving: return text + "die neue Fassung wird auf den Datenträger gesichert";
  }
  return text;
}

int RunUtility(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  const std::string& proboDir = arguments.settings.proboDir;
  if (!UtilityPresent(dos, proboDir)) {
    out.Error(arguments.command, "Kann PBUtil nicht finden (" + Shown(proboDir) + "PBUTIL.exe)");
    return exit_status::kFailure;
  }
  const int status = RunCommandLine(dos, proboDir + "PBUTIL FI");
  if (status == -1) {
    out.Error(arguments.command, "PBUTIL FI lief nicht: DOS-Programme brauchen DAVAZAD_DOSRUN");
    return exit_status::kFailure;
  }
  if (status != 0) {
    out.Error(arguments.command, "PBUTIL FI endete mit Status " + std::to_string(status));
    return exit_status::kFailure;
  }
  out.Report("PBUTIL FI gelaufen");
  return exit_status::kDone;
}

}  // namespace

int RunSort(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  const std::string what = arguments.words.size() == 1 ? arguments.words[0] : "";
  if (what != "files" && what != "messages") {
    out.Error(arguments.command, "files oder messages? Hilfe: davazad sort --help");
    return exit_status::kUsage;
  }
  const bool files = what == "files";
  if (!files && arguments.Has("--utility")) {
    out.Error(arguments.command, "--utility gehört zu sort files");
    return exit_status::kUsage;
  }
  const std::string& proboDir = arguments.settings.proboDir;
  const SortedTable& sorted = files ? kFileAreas : kMessageAreas;
  const std::string table = proboDir + sorted.file;
  if (const std::string problem = TableProblem(dos, proboDir, sorted.file); !problem.empty()) {
    out.Error(arguments.command, problem);
    return exit_status::kFailure;
  }
  if (TooManyAreasToSort(dos, table, sorted.recordLength)) {
    out.Error(arguments.command, "mehr als 9999 Areas: zu viele zum Sortieren, es bleibt alles, wie es ist");
    return exit_status::kFailure;
  }
  const SortProgress progress = [&](SortStep step, std::int64_t done, std::int64_t total) {
    out.Progress([&] { return ProgressText(sorted, step, done, total); }, step == SortStep::kSaving);
  };
  std::int16_t hudsonBase = arguments.settings.hudsonBaseNumber;
  const bool sortedNow =
      files ? SortFileAreaTable(dos, proboDir, progress) : SortMessageAreaTable(dos, proboDir, hudsonBase, progress);
  if (!sortedNow) {
    out.Error(arguments.command, "die " + std::string(sorted.file) +
                                     " wurde beim Sortieren von anderer Seite geändert und bleibt, wie sie ist;"
                                     " später noch einmal");
    return exit_status::kBusy;
  }
  ReportOrder(dos, proboDir, sorted, out);
  out.Report(files ? "alte FileCfg in FileCfg.sik gerettet" : "Die alte MsgAreas.pb wurde in MsgAreas.sik gerettet");
  return arguments.Has("--utility") ? RunUtility(dos, arguments, out) : exit_status::kDone;
}
