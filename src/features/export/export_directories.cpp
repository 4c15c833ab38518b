#include "features/export/export_directories.h"

#include "dos/cp437.h"
#include "dos/dos_search.h"
#include "features/export/export_entries.h"
#include "screen/boxes.h"
#include "screen/list_position.h"
#include "screen/scrolling_list.h"
#include "screen/text_screen.h"
#include "screen/window.h"
#include "terminal/dos_keys.h"

namespace {

constexpr int kTopRow = 7;
constexpr int kLineColumn = 7;
constexpr int kLineWidth = 67;
constexpr int kPageLines = 15;

void ShowWaitWindow(const std::string& text) {
  DrawWindow(NoticeWindow());
  SetColour(15, 3);
  PrintCentered(text, 11);
}

void DrawLine(const ExportEntry& entry, int row, bool underBar) {
  if (underBar) {
    entry.marked ? SetColour(14, 4) : SetColour(15, 3);
    MoveCursor(row, kLineColumn, 0);
    PutText(std::string(kLineWidth, ' '));
  } else {
    entry.marked ? SetColour(14, 7) : SetColour(0, 7);
  }
  MoveCursor(row, kLineColumn, 0);
  PutText(ExportListLine(entry));
}

void DrawPage(const std::vector<ExportEntry>& entries, const ListPosition& p) {
  for (std::int64_t e = p.first; e <= p.last; ++e) DrawLine(entries[e - 1], kTopRow + int(e - p.first), false);
  DrawLine(entries[p.cursor - 1], kTopRow + int(p.cursor - p.first), true);
}

}  // namespace

void ExportDirectories(DosWorld& dos, const std::string& proboDir, const std::string& programDir) {
  DrawWindow(WorkWindow());
  SetColour(14, 3);
  MoveCursor(5, 6, 0);
  PutText(std::string(69, ' '));
  PrintCentered("Areas für den Export markieren"_dos, 5);
  ShowWaitWindow("Einen Augenblick bitte...");
  SetColour(7, 0);

  std::vector<ExportEntry> entries;
  if (FileExists(dos, proboDir + "filecfg.pro")) entries = ReadExportEntries(dos, proboDir);
  if (entries.empty()) {
    // Nothing to list: no table, or no area with a name. Nothing is written.
    MessageBox(box_kind::kAnyKey, "Keine File-Areas gefunden,", "es gibt nichts zu exportieren.", "");
    return;
  }

  const std::int64_t count = static_cast<std::int64_t>(entries.size());
  // Blank the list rows once the wait window is gone; a short list leaves the rest empty.
  SetColour(0, 7);
  for (int row = kTopRow; row < kTopRow + kPageLines; ++row) {
    MoveCursor(row, kLineColumn, 0);
    PutText(std::string(kLineWidth, ' '));
  }
  auto ownKeys = [&](const std::string& key, ListPosition& p) {
    if (key == " ") {
      entries[p.cursor - 1].marked = !entries[p.cursor - 1].marked;
      MoveInList(p, scan::kDown, count, kPageLines);
      return ListKey::kRedraw;
    }
    return key == kKeyEsc || ScanCodeOf(key) == scan::kF10 ? ListKey::kLeave : ListKey::kNotMine;
  };
  const ListExit exit = RunScrollingList(StartPosition(count, kPageLines),
                                         {.visible = kPageLines,
                                          .count = [count] { return count; },
                                          .drawPage = [&](const ListPosition& p) { DrawPage(entries, p); },
                                          .ownKeys = ownKeys,
                                          .firstCharacter = [&](std::int64_t e) { return entries[e - 1].text[0]; }});
  if (exit.key == kKeyEsc) return;
  ShowWaitWindow("Exportiere Fileareas...");
  WriteExportFiles(dos, entries, proboDir, programDir);
}
