#include "features/areas/file_list_view.h"

#include <cstdint>

#include "features/areas/external_editor.h"
#include "features/areas/file_passes.h"
#include "probo/file_list.h"
#include "screen/boxes.h"
#include "screen/list_position.h"
#include "screen/scrolling_list.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "terminal/dos_keys.h"

namespace {

// The first page is full whatever the list holds.
static_assert(kMinimumWorkRecords >= kFileListRows);

struct Colours {
  int foreground;
  int background;
};

Colours LineColours(char markByte, bool cursorBar) {
  switch (markByte) {
    case mark::kMove: return cursorBar ? Colours{14, 4} : Colours{14, 0};
    case mark::kDelete: return cursorBar ? Colours{12, 7} : Colours{12, 0};
    default: return cursorBar ? Colours{15, 3} : Colours{7, 0};
  }
}

void DrawLine(int row, const ListRecord& record, bool cursorBar) {
  const Colours colours = LineColours(record.mark, cursorBar);
  SetColour(colours.foreground, colours.background);
  MoveCursor(row, 1);
  PutText(record.text.substr(0, 80));
}

void DrawPage(ListLines& list, const ListPosition& p) {
  for (std::int64_t r = p.first; r <= p.last; ++r)
    DrawLine(kFileListTop + static_cast<int>(r - p.first), RecordOf(list, r), false);
  DrawLine(kFileListTop + static_cast<int>(p.cursor - p.first), RecordOf(list, p.cursor), true);
}

void DrawFrame() {
  SetColour(1, 7);
  MoveCursor(3, 1);
  PutText(std::string(80, '\xdb'));
  MoveCursor(23, 1);
  PutText(std::string(80, '\xdb'));
  ShowStatusLine(6);
  SetColour(7, 0);
  for (int row = 4; row <= 21; ++row) {
    MoveCursor(row, 1);
    PutText(std::string(80, ' '));
  }
}

// Toggles between the zero byte and on; a line carrying the other mark stays.
bool ToggleMark(char& markByte, char on, std::int64_t& count) {
  if (markByte == on) {
    markByte = mark::kNone;
    --count;
    return true;
  }
  if (markByte == mark::kNone) {
    markByte = on;
    ++count;
    return true;
  }
  return false;
}

}  // namespace

FileListMarks ShowFileList(DosWorld& dos, const Settings& settings, const std::string& listPath,
                           const std::string& directory) {
  for (;;) {  // F10 starts again from here
    DrawFrame();
    // The view reads the list as far as it shows it; the passes get the work copy
    // at Return. Every list has a page of records at least.
    ListLines list = ReadListLines(dos, listPath);
    std::int64_t moveCount = 0;
    std::int64_t deleteCount = 0;
    auto ownKeys = [&](const std::string& key, ListPosition& p) {
      const int code = ScanCodeOf(key);
      if (key == " " || code == scan::kDel) {
        char& markByte = MarkOf(list, p.cursor);
        const bool changed = key == " " ? ToggleMark(markByte, mark::kMove, moveCount)
                                        : ToggleMark(markByte, mark::kDelete, deleteCount);
        if (!changed) return ListKey::kHandled;
        MoveInList(p, scan::kDown, RecordCount(list), kFileListRows);
        return ListKey::kRedraw;
      }
      if (code == scan::kF9) {
        CopyToCopyPath(dos, RecordOf(list, p.cursor).text, directory, settings.copyPath);
        return ListKey::kHandled;
      }
      const bool leaves = code == scan::kF10 || key == kKeyEsc || key == kKeyReturn;
      return leaves ? ListKey::kLeave : ListKey::kNotMine;
    };
    const ListExit exit = RunScrollingList(StartPosition(kMinimumWorkRecords, kFileListRows),
                                           {.visible = kFileListRows,
                                            .count = [&] { return RecordCount(list); },
                                            .drawPage = [&](const ListPosition& p) { DrawPage(list, p); },
                                            .ownKeys = ownKeys,
                                            .firstCharacter = {}});  // letters mean nothing here
    if (ScanCodeOf(exit.key) == scan::kF10) {
      RunExternalEditor(dos, listPath, settings.externalEditor);
      continue;
    }
    if (exit.key == kKeyEsc) {
      DeleteWorkCopy(dos);  // one a move pass left
      return {};
    }
    WriteWorkCopy(dos, list);
    return {.toMove = moveCount > 0, .toDelete = deleteCount > 0};
  }
}
