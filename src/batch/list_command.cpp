// davazad list [--json | --names | --files] [AREA...]: the areas with their
// figures, or the files of the areas named, each with its size, date and first
// description line; or only the numbers and names of the areas, or the names
// their lists hold.
#include <algorithm>

#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "batch/report_text.h"
#include "dos/dos_file_time.h"
#include "dos/dos_folder_files.h"
#include "dos/dos_records.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "probo/area_files.h"
#include "probo/area_paths.h"
#include "probo/area_table.h"

namespace {

const char* StateName(AreaContents::State state) {
  switch (state) {
    case AreaContents::State::kRead: return "read";
    case AreaContents::State::kNoPaths: return "no_paths";
    case AreaContents::State::kListUnreadable: return "list_unreadable";
  }
  return "read";
}

std::string Padded(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  return right ? std::string(width - text.size(), ' ') + text : text + std::string(width - text.size(), ' ');
}

std::string SummaryLine(const AreaContents& area, const AreaFigures& f) {
  return LeadingZeros(area.number, 4) + "  " + Padded(std::to_string(area.group), 6, true) + "  " +
         Padded(std::to_string(f.files), 7, true) + "  " + Padded(std::to_string(f.bytes), 13, true) + "  " +
         Padded(f.newest ? GermanDate(*f.newest) : "-", 10, false) + "  " + Shown(area.name);
}

std::string FileLineText(const AreaContents& area, std::size_t e) {
  const ListEntry& entry = area.entries[e];
  const FolderFile* file = area.FileOf(e);
  std::string line = Padded(Shown(entry.name), 12, false) + "  " +
                     Padded(file ? std::to_string(file->size) : "fehlt", 10, true) + "  " +
                     Padded(file ? GermanDate(file->time) : "", 10, false) + "  " + Shown(FirstDescription(entry));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string JsonArea(const AreaContents& area, const AreaFigures& f, bool withEntries) {
  std::string json = "{\"number\": " + std::to_string(area.number) + ", \"name\": " + JsonText(Shown(area.name)) +
                     ", \"group\": " + std::to_string(area.group) + ", \"list\": " + JsonText(Shown(area.listPath)) +
                     ", \"folder\": " + JsonText(Shown(area.folder)) + ", \"state\": \"" + StateName(area.state) +
                     "\", \"folder_missing\": " + (area.folderMissing ? "true" : "false") +
                     ", \"files\": " + std::to_string(f.files) + ", \"missing\": " + std::to_string(f.missing) +
                     ", \"bytes\": " + std::to_string(f.bytes) +
                     ", \"newest\": " + (f.newest ? "\"" + IsoDate(*f.newest) + "\"" : "null");
  if (withEntries) {
    json += ", \"entries\": [";
    for (std::size_t e = 0; e < area.entries.size(); ++e) {
      const ListEntry& entry = area.entries[e];
      const FolderFile* file = area.FileOf(e);
      json += std::string(e ? ", " : "") + "{\"name\": " + JsonText(Shown(entry.name)) +
              ", \"line\": " + std::to_string(entry.line) + ", \"present\": " + (file ? "true" : "false") +
              ", \"size\": " + (file ? std::to_string(file->size) : "null") +
              ", \"date\": " + (file ? "\"" + IsoDate(file->time) + "\"" : "null") + ", \"description\": [";
      const std::vector<std::string> lines = DescriptionLines(entry);
      for (std::size_t k = 0; k < lines.size(); ++k) json += (k ? ", " : "") + JsonText(Shown(lines[k]));
      json += "]}";
    }
    json += "]";
  }
  return json + "}";
}

// The names the lists of the areas hold, one a line, from the lists alone: what
// move and delete take, for scripts and the shell's completion.
int PrintListedNames(DosWorld& dos, RecordFile& table, const std::vector<int>& areas, bool named,
                     const BatchArguments& arguments, const BatchOutput& out) {
  int status = exit_status::kDone;
  for (int number : areas) {
    const AreaRecord record = ReadArea(table, number);
    if (!named && IsEmptySlot(record)) continue;
    const std::string listPath = PathValue(record.FileListPath());
    std::vector<ListEntry> entries;
    if (!UsableListPath(dos, listPath) || !OrdinaryFileExists(dos, listPath)) continue;
    if (!ReadListEntries(dos, listPath, entries)) {
      status = exit_status::kFailure;
      out.Error(arguments.command,
                "Area " + std::to_string(number) + ": Dateiliste " + Shown(listPath) + " kann nicht gelesen werden");
      continue;
    }
    for (const ListEntry& entry : entries) out.Finding(Shown(entry.name));
  }
  return status;
}

}  // namespace

int RunList(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  int usage = exit_status::kDone;
  const auto named = BatchAreas(dos, arguments, out, arguments.words, usage);
  if (!named) return usage;
  const auto count = BatchAreaCount(dos, arguments, out);
  if (!count) return exit_status::kFailure;
  std::vector<int> areas = *named;
  const bool files = !areas.empty();
  if (!files)
    for (int a = 1; a <= *count; ++a) areas.push_back(a);
  const bool json = arguments.Has("--json");
  RecordFile table;
  OpenAreaTable(dos, arguments.settings.proboDir, table);
  if (arguments.Has("--files")) {
    if (json || arguments.Has("--names")) {
      out.Error(arguments.command, "--files geht nicht mit --json oder --names zusammen");
      return exit_status::kUsage;
    }
    return PrintListedNames(dos, table, areas, files, arguments, out);
  }
  if (arguments.Has("--names")) {
    if (json) {
      out.Error(arguments.command, "--names und --json gehen nicht zusammen");
      return exit_status::kUsage;
    }
    // What scripts and the shell's completion ask for: no list or folder is read.
    for (int number : areas) {
      const AreaRecord record = ReadArea(table, number);
      if (!files && IsEmptySlot(record)) continue;
      out.Finding(std::to_string(number) + "\t" + Shown(CleanText(record.AreaName())));
    }
    return exit_status::kDone;
  }
  // One area's object a line, printed through the output so that a progress line
  // never mixes with it; each waits for the next to know whether a comma follows.
  if (json) out.Data("{\"areas\": [");
  std::string held;
  if (!json && !files) out.Report("Area  Gruppe    Files          Bytes  Neueste     Name");
  // An unreadable list is a failure; unusable paths are a finding, as check has them.
  int status = exit_status::kDone;
  std::size_t done = 0;
  for (int number : areas) {
    out.Progress([&] { return "davazad list: " + CountedOf(done, areas.size(), "Area", "Areas") + " gelesen"; });
    ++done;
    const AreaRecord record = ReadArea(table, number);
    if (!files && IsEmptySlot(record)) continue;
    const AreaContents area = ReadAreaContents(dos, record, number);
    const AreaFigures figures = FiguresOf(area);
    if (area.state == AreaContents::State::kListUnreadable) {
      status = exit_status::kFailure;
      out.Error(arguments.command, "Area " + std::to_string(number) + ": Dateiliste " + Shown(area.listPath) +
                                       " kann nicht gelesen werden");
    }
    if (json) {
      if (!held.empty()) out.Data(held + ",");
      held = JsonArea(area, figures, files);
    } else if (!files) {
      out.Finding(SummaryLine(area, figures));
    } else {
      out.Report("Area " + std::to_string(number) + ": " + Shown(area.name) + " (Gruppe " + std::to_string(area.group) +
                 "), " + std::to_string(figures.files) + (figures.files == 1 ? " File, " : " Files, ") +
                 std::to_string(figures.bytes) + " Bytes" +
                 (figures.newest ? ", neueste vom " + GermanDate(*figures.newest) : ""));
      if (area.state == AreaContents::State::kNoPaths) {
        status = exit_status::Worse(status, exit_status::kFindings);
        for (const std::string& problem : AreaPathProblems(dos, record))
          out.Error(arguments.command, "Area " + std::to_string(number) + ": " + problem);
      }
      for (std::size_t e = 0; e < area.entries.size(); ++e) out.Finding(FileLineText(area, e));
    }
  }
  if (json) {
    if (!held.empty()) out.Data(held);
    out.Data("]}");
  }
  return status;
}
