#include "areas/file_list_view.h"

#include <cstdint>

#include "areas/external_editor.h"
#include "areas/file_passes.h"
#include "platform/dos_fs.h"
#include "platform/dos_keys.h"
#include "probo/file_list.h"
#include "screen/boxes.h"
#include "screen/list_position.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "state/program_state.h"

namespace {

struct Colours {
  int foreground;
  int background;
};

// A marked line keeps its foreground under the cursor bar and changes only the background, 14 on 0
// becoming 14 on 4; an unmarked line changes both.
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

void DrawPage(RecordFile& workCopy, const ListPosition& p) {
  for (std::int64_t r = p.first; r <= p.last; ++r)
    DrawLine(kFileListTop + static_cast<int>(r - p.first), ReadListRecord(workCopy, r), false);
  DrawLine(kFileListTop + static_cast<int>(p.cursor - p.first), ReadListRecord(workCopy, p.cursor), true);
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
bool ToggleMark(ListRecord& record, char on, std::int64_t& count) {
  if (record.mark == on) {
    record.mark = mark::kNone;
    --count;
    return true;
  }
  if (record.mark == mark::kNone) {
    record.mark = on;
    ++count;
    return true;
  }
  return false;
}

}  // namespace

void ShowFileList(const std::string& listPath, const std::string& directory) {
  for (;;) {  // F10 starts again from here
    DrawFrame();
    const std::int64_t n = LoadWorkCopy(listPath);
    RecordFile workCopy;
    workCopy.Open(WorkCopyFile(), kWorkRecordLength, DosFile::kReadWrite);
    std::int64_t moveCount = 0;
    std::int64_t deleteCount = 0;
    ListPosition p = StartPosition(n, kFileListRows);
    SetCursorVisible(0);
    DrawPage(workCopy, p);

    bool reload = false;
    while (!reload) {
      const std::string key = GetKey();
      const int code = ScanCodeOf(key);
      if (key == " " || code == scan::kDel) {
        ListRecord record = ReadListRecord(workCopy, p.cursor);
        const bool changed = key == " " ? ToggleMark(record, mark::kMove, moveCount)
                                        : ToggleMark(record, mark::kDelete, deleteCount);
        if (changed) {
          WriteListRecord(workCopy, p.cursor, record);
          MoveInList(p, scan::kDown, n, kFileListRows);
          DrawPage(workCopy, p);
        }
      } else if (code == scan::kF9) {
        CopyToCopyPath(ReadListRecord(workCopy, p.cursor).text, directory);
      } else if (code == scan::kF10) {
        workCopy.Close();
        RunExternalEditor(listPath);
        reload = true;
      } else if (key == kKeyEsc) {
        workCopy.Close();
        DeleteWorkCopy();
        State.LastListKey = list_key::kEscape;
        return;
      } else if (key == kKeyReturn) {
        workCopy.Close();
        if (moveCount > 0 && deleteCount > 0) {
          State.LastListKey = list_key::kMarkedToMoveAndDelete;
        } else if (moveCount > 0) {
          State.LastListKey = list_key::kMarkedToMove;
        } else if (deleteCount > 0) {
          State.LastListKey = list_key::kMarkedToDelete;
        } else {
          State.LastListKey = list_key::kEscape;
        }
        return;
      } else if (IsExtendedKey(key) && MoveInList(p, code, n, kFileListRows)) {
        DrawPage(workCopy, p);
      } else {
        PlayTones(kRefusedTone);
      }
    }
  }
}
