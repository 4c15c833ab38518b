#include "setup/setup_form.h"

#include <string>

#include "frame/program_state.h"
#include "screen/form_editor.h"
#include "screen/status_line.h"
#include "screen/text_screen.h"
#include "screen/window.h"

namespace {
constexpr int kSetupStatusText = 9;
const char* const kLabels[] = {
    "Copy-Laufwerk [F:\\]     :", "Boxinfo-File-Name       :", "Hudson-Base-Nr: 1 - ??? :",
    "Gif-Betracher           :", "externer Editor         :",
};
}  // namespace

void SetupForm() {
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
  std::string file;
  EditForm(5, 1, field, status, file, "", "");
}
