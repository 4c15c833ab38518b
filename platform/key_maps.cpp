#include "platform/key_maps.h"

#include "platform/dos_keys.h"

namespace {

const std::string kEsc = "\x1b";

std::vector<KeySequence> CommonKeys() {
  std::vector<KeySequence> map;
  auto add = [&](const std::string& bytes, int scanCode) {
    map.push_back({kEsc + bytes, ExtendedKey(scanCode)});
  };
  // Cursor keys, in normal and application mode.
  for (const char* prefix : {"[", "O"}) {
    add(std::string(prefix) + "A", scan::kUp);
    add(std::string(prefix) + "B", scan::kDown);
    add(std::string(prefix) + "C", scan::kRight);
    add(std::string(prefix) + "D", scan::kLeft);
    add(std::string(prefix) + "H", scan::kHome);
    add(std::string(prefix) + "F", scan::kEnd);
  }
  // The editing block: VT220 style, with the rxvt Home/End.
  add("[1~", scan::kHome);
  add("[7~", scan::kHome);
  add("[2~", scan::kIns);
  add("[3~", scan::kDel);
  add("[4~", scan::kEnd);
  add("[8~", scan::kEnd);
  add("[5~", scan::kPgUp);
  add("[6~", scan::kPgDn);
  // F1-F4 as SS3 (xterm) and as CSI n~ (rxvt, PuTTY); F5-F10 as CSI n~.
  const char* ss3 = "PQRS";
  // One index picks letter, number and scan code together: k = 2 gives ESC O R and ESC [ 13 ~,
  // both for kF1 + 2, which is F3.
  for (int k = 0; k < 4; ++k) {
    add(std::string("O") + ss3[k], scan::kF1 + k);
    add("[" + std::to_string(11 + k) + "~", scan::kF1 + k);
  }
  // Listed rather than counted because 16 is skipped: k = 1 gives 17 for kF1 + 5, which is F6.
  const int upper[6] = {15, 17, 18, 19, 20, 21};  // F5-F10
  for (int k = 0; k < 6; ++k) add("[" + std::to_string(upper[k]) + "~", scan::kF1 + 4 + k);
  // Ctrl+arrows as rxvt sends them.
  add("Od", scan::kCtrlLeft);
  add("Oc", scan::kCtrlRight);
  return map;
}

// Modified keys as CSI 1;m X and CSI n;m ~ (m = 2 Shift, 5 Ctrl).
std::vector<KeySequence> XtermExtras() {
  std::vector<KeySequence> map;
  auto add = [&](const std::string& bytes, int scanCode) {
    map.push_back({kEsc + bytes, ExtendedKey(scanCode)});
  };
  const char* ss3 = "PQRS";
  for (int k = 0; k < 4; ++k) {
    add(std::string("[1;2") + ss3[k], scan::kShiftF1 + k);
    // Without these entries DecodeEscape would drop ESC O 2 as an unknown SS3 key and leave the P
    // to be read as a typed letter.
    add(std::string("O2") + ss3[k], scan::kShiftF1 + k);
    add("[" + std::to_string(11 + k) + ";2~", scan::kShiftF1 + k);
  }
  const int upper[6] = {15, 17, 18, 19, 20, 21};
  for (int k = 0; k < 6; ++k) add("[" + std::to_string(upper[k]) + ";2~", scan::kShiftF1 + 4 + k);
  add("[1;5D", scan::kCtrlLeft);
  add("[1;5C", scan::kCtrlRight);
  add("[1;5H", scan::kCtrlHome);
  add("[1;5F", scan::kCtrlEnd);
  add("[1;5~", scan::kCtrlHome);
  add("[4;5~", scan::kCtrlEnd);
  add("[7^", scan::kCtrlHome);  // rxvt
  add("[8^", scan::kCtrlEnd);
  return map;
}

std::vector<KeySequence> LinuxExtras() {
  std::vector<KeySequence> map;
  auto add = [&](const std::string& bytes, int scanCode) {
    map.push_back({kEsc + bytes, ExtendedKey(scanCode)});
  };
  for (int k = 0; k < 5; ++k) add(std::string("[[") + static_cast<char>('A' + k), scan::kF1 + k);
  // F11-F20, which the console sends for Shift-F1 to Shift-F10.
  const int shifted[10] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
  for (int k = 0; k < 10; ++k) add("[" + std::to_string(shifted[k]) + "~", scan::kShiftF1 + k);
  return map;
}

}  // namespace

KeyFamily KeyFamilyOfTerm(std::string_view term) {
  if (term == "linux" || term.starts_with("linux-")) return KeyFamily::kLinux;
  return KeyFamily::kXterm;
}

std::vector<KeySequence> KeyMapFor(KeyFamily family) {
  std::vector<KeySequence> map = CommonKeys();
  std::vector<KeySequence> extras = family == KeyFamily::kLinux ? LinuxExtras() : XtermExtras();
  map.insert(map.end(), extras.begin(), extras.end());
  return map;
}
