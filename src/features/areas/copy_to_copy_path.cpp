#include "dos/cp437.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "features/areas/copy_file.h"
#include "features/areas/file_passes.h"
#include "probo/file_list.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"

void CopyToCopyPath(DosWorld& dos, const std::string& line, const std::string& directory, const std::string& copyPath) {
  ScreenArray saved(kScreenArraySize, 0);
  SaveScreenRows(8, 16, saved);
  const std::string name = CleanText(line.substr(0, line.find(' ')));
  MessageBox(box_kind::kNoWaitOther, "Kopiere: " + name, "nach", copyPath.substr(0, 35));
  // A copy path that is full, write-protected, gone, on no drive or too long is
  // reported with its cause; the view and its marks stay as they are.
  std::int16_t r = copy_result::kSourceMissing;
  if (!WithFailureExpected(dos, [&] {
        if (IsListFileName(name)) r = CopyFile(dos, directory + name, copyPath + name);
      })) {
    MessageBox(box_kind::kAnyKey, AbortLine(LastFailureDetail(dos).reason), "Kann das File nicht kopieren nach",
               LastCharacters(copyPath, 36));
    RestoreScreenRows(8, 16, saved);
    return;
  }
  switch (r) {
    case copy_result::kCopied: MessageBox(box_kind::kKeyOrFiveSeconds, "OK ", "hat scheinbar geklappt", ""); break;
    case copy_result::kTargetExists:
      MessageBox(box_kind::kAnyKey, "File: " + name, "befindet bereits in", copyPath.substr(0, 36));
      break;
    case copy_result::kDateFailed:
      MessageBox(box_kind::kAnyKey, "Abbruch !", "Fehler im File-Datums-Bereich!",
                 "Ist das File schreibgeschützt ?"_dos);
      break;
    default: MessageBox(box_kind::kAnyKey, "File: " + name, "nicht gefunden", ""); break;
  }
  RestoreScreenRows(8, 16, saved);
}
