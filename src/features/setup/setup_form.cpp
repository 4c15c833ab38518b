#include "features/setup/setup_form.h"

#include <string>

#include "dos/dos_replacement.h"
#include "screen/form_editor.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "screen/window.h"
#include "state/program_state.h"

namespace {
constexpr int kSetupStatusText = 9;
const char* const kLabels[] = {
    "Copy-Laufwerk [F:\\]     :", "Boxinfo-File-Name       :", "Hudson-Base-Nr: 1 - ??? :",
    "Gif-Betracher           :", "externer Editor         :",
};
}  // namespace

// F10: the five fields become the five lines of the settings file.
int CommitSetupForm(DosWorld& dos, int n) {
  NormaliseCopyPathField(State.FormValues[1]);
  std::string text;
  for (int k = 1; k <= n; ++k) text += State.FormValues[k] + "\r\n";
  ReplacementFile file;
  if (file.Open(dos, State.ProgramDir + kConfigFileName) && file.Write(text)) file.Commit();
  return kFormCommitted;
}

void SetupForm(DosWorld& dos) {
  ShowStatusLine(kSetupStatusText);
  DrawWindow(4, 5, 22, 75, 0, 7, 0, 5, 16, 0, "");
  SetColour(1, 7);
  for (int k = 0; k < 5; ++k) {
    MoveCursor(5 + k, 7);
    PutText(kLabels[k]);
  }
  State.FormFieldList = kSetupFieldList;
  State.FormMode = kSetupFormMode;
  int field = 1;
  int status = 0;
  EditForm(dos, 5, 1, field, status, [&dos](int n) { return CommitSetupForm(dos, n); });
}
