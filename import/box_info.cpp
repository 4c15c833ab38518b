#include "import/box_info.h"

#include "platform/command.h"
#include "platform/dos_fs.h"
#include "platform/dos_text.h"
#include "platform/failure.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"

namespace {

bool BoxInfoPresent(const std::string& name) {
  if (TrimLeadingBlanks(name).empty()) return false;
  return WithFailureExpected([&] { return FileExists(name); });
}

}  // namespace

void PackBoxInfo(const std::string& file, const std::string& boxInfoFileName) {
  if (!BoxInfoPresent(boxInfoFileName)) return;
  const std::string path = CleanText(file);
  const std::string ending = UpperAscii(path.size() >= 3 ? path.substr(path.size() - 3) : path);
  SetCursorVisible(0);

  std::string command;
  if (ending == "ARJ")
    command = "arj a -y -e " + file + " " + boxInfoFileName + " >NUL";
  else if (ending == "ZIP")
    command = "pkzip -ao " + file + " " + boxInfoFileName + " >NUL";
  else if (ending == "LZH")
    command = "lha a -m1 " + file + " " + boxInfoFileName + " >NUL";
  else
    return;

  if (AskYesNo("Soll ich die Box-Info", "dazupacken ?", "")) RunCommandLine(command);
}
