#include "features/import/browser.h"

#include <vector>

#include "command/command.h"
#include "dos/cp437.h"
#include "dos/dos_drives.h"
#include "dos/dos_file.h"
#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "features/import/directory_list.h"
#include "screen/boxes.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "screen/window.h"

namespace {

constexpr int kBrowserStatusText = 2;
constexpr int kListTop = 8;
constexpr int kListBottom = 20;
constexpr int kListRows = kListBottom - kListTop + 1;
constexpr int kFileListColumn = 10;
constexpr int kFileListWidth = 40;
constexpr int kDirectoryListColumn = 59;
constexpr int kDirectoryListWidth = 12;
constexpr int kHeaderWidth = 68;
constexpr PickListPlace kFileListPlace{
    .top = kListTop, .bottom = kListBottom, .column = kFileListColumn, .width = kFileListWidth};
constexpr PickListPlace kDirectoryListPlace{
    .top = kListTop, .bottom = kListBottom, .column = kDirectoryListColumn, .width = kDirectoryListWidth};

struct Lists {
  std::vector<std::string> directories;
  std::vector<std::string> files;
  int directoryCount = 0;
  int fileCount = 0;
};

void DrawBrowser(const std::string& path, const Lists& lists) {
  WindowRequest window = WorkWindow();
  window.frameStyle = 2;  // the browser frames its work window in another line style
  DrawWindow(window);
  // The two lists' frames, without shadows.
  DrawWindow({.top = 7, .left = 9, .bottom = 21, .right = 52, .foreground = 0, .background = 7, .frameStyle = 5});
  DrawWindow({.top = 7, .left = 58, .bottom = 21, .right = 73, .foreground = 0, .background = 7, .frameStyle = 5});
  SetColour(14, 3);
  MoveCursor(5, 7);
  PutText(std::string(kHeaderWidth, ' '));
  MoveCursor(5, 7);
  PutText(("Laufwerk " + path).substr(0, kHeaderWidth));
  SetColour(0, 7);
  for (int i = 1; i <= kListRows; ++i) {
    MoveCursor(kListTop + i - 1, 60);
    PutText(i <= lists.directoryCount ? PadOrCut(lists.directories[i - 1], 12) : std::string(12, ' '));
  }
}

// The drive-ready test: the drive of path is mapped and its directory can be read.
bool DriveIsReady(DosWorld& dos, const std::string& path) {
  if (path.size() < 2 || path[1] != ':') return true;  // the current drive
  return WithFailureExpected(dos, [&] { return DriveReady(dos, path[0]); });
}

// The path can be listed: its drive is ready and the directory is there.
bool PathIsReadable(DosWorld& dos, const std::string& path) {
  if (!DriveIsReady(dos, path)) return false;
  return WithFailureExpected(dos, [&] { return DirectoryExists(dos, path.empty() ? std::string(".") : path); });
}

void NotReadyNotice(const std::string& path) {
  ScreenArray rows(kScreenArraySize, 0);
  SaveScreenRows(8, 16, rows);
  MessageBox(box_kind::kKeyOrFiveSeconds, "", " Laufwerk " + path, "ist nicht bereit...");
  RestoreScreenRows(8, 16, rows);
}

// A path that cannot be read (its drive not ready, the carrier taken out, the
// directory gone) falls back to its drive's root, then to the current directory,
// after the notice, so that every reading of a directory works.
void MakePathReadable(DosWorld& dos, std::string& path) {
  if (PathIsReadable(dos, path)) return;
  NotReadyNotice(path);
  if (path.size() >= 2 && path[1] == ':' && PathIsReadable(dos, path.substr(0, 2) + "\\"))
    path = path.substr(0, 2) + "\\";
  else
    path = CurrentDrive(dos) + CurrentDirectory(dos);
}

void ReadAndDraw(DosWorld& dos, std::string& path, Lists& lists) {
  MakePathReadable(dos, path);
  ReadDirectory(dos, path, "*.*", lists.directories, lists.files, lists.directoryCount, lists.fileCount);
  SortEntries(lists.files, lists.fileCount);
  DrawBrowser(path, lists);
}

std::string ParentOf(const std::string& path) {
  std::string trimmed = path;
  if (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
  int at = FindLast(trimmed, "\\");
  return at == 0 ? path : trimmed.substr(0, at);
}

// Gives the file the current date and time; the file itself is never rewritten.
// On a read-only medium (a CD) or a write-protected file the notice says so.
void RenewDate(DosWorld& dos, const std::string& chosen) {
  if (WithFailureExpected(dos, [&] { return TouchFile(dos, chosen); })) return;
  MessageBox(box_kind::kAnyKey, "Kann das File-Datum", "nicht erneuern.", "Ist das File schreibgeschützt ?"_dos);
}

void ShowPicture(DosWorld& dos, const std::string& chosen, const std::string& pictureViewer) {
  ScreenArray screen(kScreenArraySize, 0);
  SaveScreenRows(1, 25, screen);
  if (KindOfCommand(dos, pictureViewer) != CommandKind::kNotFound)
    RunCommandLine(dos, pictureViewer + " " + chosen);
  else
    MessageBox(box_kind::kKeyOrFiveSeconds, "Kann den Gif-Betracher", "nicht finden !", "");
  RestoreScreenRows(1, 25, screen);
}

}  // namespace

BrowsedFile BrowseFiles(DosWorld& dos, std::string& path, const std::string& pictureViewer) {
  // A path without its drive and root (empty without settings, or typed so in the
  // setup) is made complete first, so that the parent entry can always lead up.
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') path = AbsoluteDosPath(dos, path);
  MakePathReadable(dos, path);
  if (!path.empty() && path.back() != ':' && path.back() != '\\') path += "\\";
  const std::string startPath = path;
  ShowStatusLine(kBrowserStatusText);

  Lists lists;
  ReadAndDraw(dos, path, lists);
  for (;;) {
    const PickedEntry file =
        PickEntry(lists.files, std::max(lists.fileCount, kListRows), kFileListPlace, PickVariant::kFileList);
    if (file.end == PickEnd::kEscape) return {"", true};
    if (file.end == PickEnd::kTab) {
      const std::string picked = CleanText(PickEntry(lists.directories, std::max(lists.directoryCount, kListRows),
                                                     kDirectoryListPlace, PickVariant::kDirectoryList)
                                               .entry);
      if (picked.empty()) continue;
      if (picked.substr(0, 5).find(':') != std::string::npos) {
        path = picked.substr(0, 1) + ":\\";
        if (!DriveIsReady(dos, path)) {
          NotReadyNotice(path);
          path = startPath;
        }
      } else if (picked == "..") {
        path = ParentOf(path);
      } else {
        path += picked + "\\";
      }
      ReadAndDraw(dos, path, lists);
      continue;
    }
    if (file.entry.find_first_not_of(' ') == std::string::npos) return {};
    const std::string chosen = path + TrimTrailingBlanks(file.entry.substr(0, 12));
    if (file.end == PickEnd::kRenewDate) {
      RenewDate(dos, chosen);
    } else if (file.end == PickEnd::kShowPicture) {
      ShowPicture(dos, chosen, pictureViewer);
    } else {
      return {chosen};
    }
    ReadAndDraw(dos, path, lists);
  }
}
