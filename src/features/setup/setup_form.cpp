#include "features/setup/setup_form.h"

#include "dos/dos_lines.h"
#include "dos/dos_replacement.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "screen/window.h"

namespace {

constexpr int kSetupStatusText = 9;
constexpr int kSetupFields = 5;
const char* const kLabels[] = {
    "Copy-Laufwerk [F:\\]     :", "Boxinfo-File-Name       :", "Hudson-Base-Nr: 1 - ??? :",
    "Gif-Betracher           :",  "externer Editor         :",
};

// Copy drive, box-info file, Hudson base, picture viewer, external editor.
std::vector<FormField> SetupFields() { return {{5, 33, 30}, {6, 33, 42}, {7, 33, 3}, {8, 33, 42}, {9, 33, 42}}; }

// The first five lines of the settings file; the table keeps room for the seven
// lines the settings reader takes.
std::vector<std::string> ReadSetupValues(DosWorld& dos, const std::string& path) {
  std::vector<std::string> values(8);
  if (!FileExists(dos, path)) return values;
  LineReader reader;
  if (!reader.Open(dos, path, LineReader::LineEnds::kCarriageReturnOrLineFeed)) return values;
  std::string line;
  for (int k = 1; reader.Next(line); ++k) {
    // Lines beyond the form's fields have no place in the table and are skipped.
    if (k <= kSetupFields) values[static_cast<std::size_t>(k)] = line;
    NormaliseCopyPathField(values[1]);
  }
  return values;
}

// F10: the five fields become the five lines of the settings file.
int CommitSetupForm(DosWorld& dos, const std::string& path, std::vector<std::string>& values, int n) {
  NormaliseCopyPathField(values[1]);
  std::string text;
  for (int k = 1; k <= n; ++k) text += values[static_cast<std::size_t>(k)] + "\r\n";
  ReplacementFile file;
  if (file.Open(dos, path) && file.Write(text)) file.Commit();
  return kFormCommitted;
}

}  // namespace

void NormaliseCopyPathField(std::string& value) {
  std::string cleaned = CleanText(value);
  if (cleaned.empty() || cleaned.back() != '\\') value = cleaned + "\\";
}

Form MakeSetupForm(DosWorld& dos, const std::string& programDir) {
  const std::string path = programDir + kConfigFileName;
  return {.values = ReadSetupValues(dos, path),
          .fields = SetupFields(),
          .commit = [&dos, path](std::vector<std::string>& values, int n) {
            return CommitSetupForm(dos, path, values, n);
          }};
}

std::vector<std::string> SetupForm(DosWorld& dos, const std::string& programDir) {
  ShowStatusLine(kSetupStatusText);
  DrawWindow({.top = 4,
              .left = 5,
              .bottom = 22,
              .right = 75,
              .foreground = 0,
              .background = 7,
              .frameStyle = 5,
              .shadow = 16});
  SetColour(1, 7);
  for (int k = 0; k < kSetupFields; ++k) {
    MoveCursor(5 + k, 7);
    PutText(kLabels[k]);
  }
  Form form = MakeSetupForm(dos, programDir);
  EditForm(form);
  return form.values;
}
