#include "features/import/import_files.h"

#include "dos/cp437.h"
#include "dos/dos_folders.h"
#include "dos/dos_records.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "features/areas/area_list.h"
#include "features/areas/area_path_check.h"
#include "features/import/box_info.h"
#include "features/import/browser.h"
#include "features/import/description.h"
#include "features/import/import_save.h"
#include "probo/area_table.h"
#include "screen/boxes.h"
#include "screen/form_editor.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "screen/window.h"

namespace {

constexpr int kAreaChoiceStatusText = 10;
constexpr int kDescriptionFields = 7;

// Outcomes of the description step.
constexpr int kBackToAreaChoice = 1;
constexpr int kStored = 4;

struct Target {
  std::string fileListPath;
  std::string downloadDirectory;
};

void DrawAreaChoice() {
  ShowStatusLine(kAreaChoiceStatusText);
  DrawWindow(WorkWindow());
  SetColour(14, 3);
  MoveCursor(5, 6);
  PutText(std::string(69, ' '));
  PrintCentered("Ziel-Areas", 5);
}

// Whether a file can be written in the directory (a read-only medium such as a
// CD cannot take one).
bool DirectoryWritable(DosWorld& dos, const std::string& directory) {
  return WithFailureExpected(dos, [&] { return ProbeWritable(dos, directory); });
}

// The write test failed: a read-only medium or a folder that is not there is
// what the notice has always named; a full or failing disk is named as such.
void ShowNotWritable(DosWorld& dos) {
  const int number = LastFailureNumber(dos);
  if (number == failure::kAccessDenied || number == failure::kPathNotFound || number == failure::kFileNotFound) {
    MessageBox(box_kind::kKeyOrFiveSeconds, "", "Scheint wohl ein CD-Laufwerk zu sein", "");
    return;
  }
  MessageBox(box_kind::kKeyOrFiveSeconds, "",
             "Kann im Zielverzeichnis nicht schreiben:", AbortLine(LastFailureDetail(dos).reason));
}

void DrawDescriptionWindow(const std::string& file) {
  DrawWindow({.top = 9,
              .left = 18,
              .bottom = 19,
              .right = 59,
              .foreground = 11,
              .background = 7,
              .layout = 2,
              .frameStyle = 5,
              .shadow = 16});
  SetColour(0, 3);
  MoveCursor(10, 19);
  PutText(std::string(40, ' '));
  MoveCursor(10, 19);
  PutText(" Eingabe Filebeschreibung: " + file.substr(FindLast(file, "\\")));
}

// The seven description lines in the description window.
std::vector<FormField> DescriptionFields() {
  std::vector<FormField> fields;
  for (int k = 1; k <= kDescriptionFields; ++k) fields.push_back({.row = 11 + k, .column = 19, .width = 40});
  return fields;
}

// The description from the archive, else typed in the form; returns the outcome.
int DescribeAndSave(DosWorld& dos, std::string& file, const std::string& programDir, const Target& target) {
  RemoveDescriptionFiles(dos, programDir);
  ExtractDescription(dos, file, programDir);
  int outcome = 0;
  if (TakeDescription(dos, file, programDir, target.downloadDirectory, target.fileListPath, outcome)) return outcome;
  Form form{.values = std::vector<std::string>(8),
            .fields = DescriptionFields(),
            .commit = [&](std::vector<std::string>& lines, int n) {
              return CommitImport(dos, file, target.downloadDirectory, target.fileListPath, lines, n);
            }};
  return EditForm(form);
}

}  // namespace

void ImportFiles(DosWorld& dos, const Settings& settings, std::string& path, AreaListPosition& areaList) {
  RecordFile table;
  OpenAreaTable(dos, settings.proboDir, table);
  Target target;

  for (;;) {
    BrowsedFile browsed = BrowseFiles(dos, path, settings.pictureViewer);
    if (browsed.escaped) return;
    std::string& file = browsed.chosen;

    for (;;) {
      DrawAreaChoice();
      // Ins chooses as Return does here.
      const AreaChoice choice = SelectArea(dos, settings.proboDir, areaList);
      if (choice.end == AreaListEnd::kEscape) return;
      if (choice.area > 0) {
        const AreaRecord record = ReadArea(table, choice.area);
        // An empty slot or a path that cannot be right is refused before the copy.
        if (!CheckAreaPaths(dos, record)) continue;
        target.fileListPath = PathValue(record.FileListPath());
        target.downloadDirectory = DirectoryValue(record.DownloadPath());
      }
      if (!DirectoryWritable(dos, target.downloadDirectory)) {
        ShowNotWritable(dos);
        continue;
      }

      DrawDescriptionWindow(file);
      const int outcome = DescribeAndSave(dos, file, settings.programDir, target);
      SetCursorVisible(0);
      if (outcome == kBackToAreaChoice) continue;
      if (outcome == kStored) PackBoxInfo(dos, file, settings.boxInfoFileName);
      break;
    }
  }
}
