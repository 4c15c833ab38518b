// davazad html OUTDIR: the web pages of the file areas, put in place as a whole
// set (see dos/page_set.h); pages that come out as before are not written again.
#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "batch/html_pages.h"
#include "dos/dos_records.h"
#include "dos/page_set.h"
#include "probo/area_files.h"
#include "probo/area_table.h"

int RunHtml(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  if (arguments.words.size() != 1) {
    out.Error(arguments.command, "welches Verzeichnis? Hilfe: davazad html --help");
    return exit_status::kUsage;
  }
  const auto count = BatchAreaCount(dos, arguments, out);
  if (!count) return exit_status::kFailure;
  PageSet pages;
  if (auto problem = pages.Begin(arguments.words[0])) {
    out.Error(arguments.command, problem->text);
    return problem->inTheWay ? exit_status::kUsage : exit_status::kFailure;
  }
  RecordFile table;
  OpenAreaTable(dos, arguments.settings.proboDir, table);
  std::vector<IndexLine> index;
  int failed = 0;
  for (int number = 1; number <= *count; ++number) {
    out.Progress([&] {
      return "davazad html: " +
             CountedOf(static_cast<std::size_t>(number - 1), static_cast<std::size_t>(*count), "Area", "Areas") +
             " gelesen";
    });
    const AreaRecord record = ReadArea(table, number);
    if (IsEmptySlot(record)) continue;
    const AreaContents area = ReadAreaContents(dos, record, number);
    const AreaFigures figures = FiguresOf(area);
    std::string page = AreaPage(area, figures);
    if (area.state == AreaContents::State::kListUnreadable) {
      ++failed;
      // The area's last good page stays rather than one that says nothing.
      const auto previous = pages.Previous(AreaPageName(number));
      out.Error(arguments.command, "Area " + std::to_string(number) + ": Dateiliste " + Shown(area.listPath) +
                                       " kann nicht gelesen werden" + (previous ? "; die alte Seite bleibt" : ""));
      if (previous) page = *previous;
    }
    if (auto problem = pages.Put(AreaPageName(number), page)) {
      out.Error(arguments.command, *problem + "; die alten Seiten bleiben");
      return exit_status::kFailure;
    }
    index.push_back({number, area.name, figures});
  }
  out.Progress([&] { return "davazad html: die Seiten werden an ihren Platz gelegt"; }, true);
  auto problem = pages.Put("index.html", IndexPage(index));
  if (!problem) problem = pages.Publish();
  if (problem) {
    out.Error(arguments.command, *problem + "; die alten Seiten bleiben");
    return exit_status::kFailure;
  }
  out.Report(Counted(index.size(), "Area", "Areas") + ": " + Counted(pages.Written(), "Seite", "Seiten") +
             " geschrieben, " + std::to_string(pages.Kept()) + " unverändert, in " + pages.Folder());
  return failed ? exit_status::kFailure : exit_status::kDone;
}
