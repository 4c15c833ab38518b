#include "features/import/box_info.h"

#include "command/command.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"

namespace {

bool BoxInfoPresent(DosWorld& dos, const std::string& name) {
  if (TrimLeadingBlanks(name).empty()) return false;
  return WithFailureExpected(dos, [&] { return FileExists(dos, name); });
}

}  // namespace

std::string BoxInfoCommand(DosWorld& dos, const std::string& file, const std::string& boxInfoFileName) {
  if (!BoxInfoPresent(dos, boxInfoFileName)) return "";
  const std::string path = CleanText(file);
  const std::string ending = UpperAscii(path.size() >= 3 ? path.substr(path.size() - 3) : path);
  if (ending == "ARJ") return "arj a -y -e " + file + " " + boxInfoFileName + " >NUL";
  if (ending == "ZIP") return "pkzip -ao " + file + " " + boxInfoFileName + " >NUL";
  if (ending == "LZH") return "lha a -m1 " + file + " " + boxInfoFileName + " >NUL";
  return "";
}

void PackBoxInfo(DosWorld& dos, const std::string& file, const std::string& boxInfoFileName) {
  const std::string command = BoxInfoCommand(dos, file, boxInfoFileName);
  if (!BoxInfoPresent(dos, boxInfoFileName)) return;
  SetCursorVisible(0);
  if (command.empty()) return;
  if (AskYesNo("Soll ich die Box-Info", "dazupacken ?", "")) RunCommandLine(dos, command);
}
