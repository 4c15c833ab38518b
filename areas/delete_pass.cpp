#include "areas/area_screen.h"
#include "areas/file_passes.h"
#include "platform/cp437.h"
#include "platform/dos_fs.h"
#include "platform/failure.h"
#include "probo/file_list.h"
#include "screen/boxes.h"
#include "screen/window.h"

void DeletePass(const std::string& sourceListPath, const std::string& sourceDirectory) {
  RepaintDesktop();
  DrawWindow(4, 5, 22, 75, 0, 7, 2, 5, 16, 0, "");

  // The questions are asked while the new list is written beside the old one; it
  // replaces the old list only at the end, so an interrupted pass leaves it whole.
  RewriteList(sourceListPath, [&](const ListRecord& record) {
    if (record.mark == mark::kDelete && IsFileLine(record.text)) {
      const std::string name = FileNameOf(record.text);
      const std::string path = sourceDirectory + name;
      if (IsListFileName(name) && FileExists(path) && AskYesNo(name + " ", "jetzt löschen ?"_dos, "") &&
          FileExists(path)) {
        WithFailureExpected([&] { return DeleteFile(path); });
      }
      return false;
    }
    return record.mark != mark::kDelete && record.mark != mark::kMoved;
  });
  DeleteWorkCopy();
}
