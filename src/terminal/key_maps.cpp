#include "terminal/key_maps.h"

#include <algorithm>

#include "terminal/dos_keys.h"

namespace {

const std::string kEsc = "\x1b";

std::vector<KeySequence> CommonKeys() {
  std::vector<KeySequence> map;
  auto add = [&](const std::string& bytes, int scanCode) { map.push_back({kEsc + bytes, ExtendedKey(scanCode)}); };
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
  for (int k = 0; k < 4; ++k) {
    add(std::string("O") + ss3[k], scan::kF1 + k);
    add("[" + std::to_string(11 + k) + "~", scan::kF1 + k);
  }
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
  auto add = [&](const std::string& bytes, int scanCode) { map.push_back({kEsc + bytes, ExtendedKey(scanCode)}); };
  const char* ss3 = "PQRS";
  for (int k = 0; k < 4; ++k) {
    add(std::string("[1;2") + ss3[k], scan::kShiftF1 + k);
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

// F11-F20, which the Linux console, rxvt and the VT220 line send for Shift-F1 to Shift-F10.
std::vector<KeySequence> ShiftedAsF11ToF20() {
  std::vector<KeySequence> map;
  const int shifted[10] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
  for (int k = 0; k < 10; ++k)
    map.push_back({kEsc + "[" + std::to_string(shifted[k]) + "~", ExtendedKey(scan::kShiftF1 + k)});
  return map;
}

std::vector<KeySequence> LinuxExtras() {
  std::vector<KeySequence> map;
  for (int k = 0; k < 5; ++k) map.push_back({kEsc + "[[" + static_cast<char>('A' + k), ExtendedKey(scan::kF1 + k)});
  return map;
}

bool IsVt200Line(std::string_view term) {
  // vt220, vt320, vt420, vt520 and their variants; not the vt52 or vt100.
  auto digit = [&](std::size_t i) { return i < term.size() && term[i] >= '0' && term[i] <= '9'; };
  return term.starts_with("vt") && digit(2) && digit(3) && digit(4) && term[2] >= '2' && term[2] <= '5';
}

}  // namespace

KeyFamily KeyFamilyOfTerm(std::string_view term) {
  if (term.starts_with("screen.")) term.remove_prefix(7);
  if (term == "linux" || term.starts_with("linux-")) return KeyFamily::kLinux;
  for (std::string_view name : {"rxvt", "Eterm", "putty"})
    if (term.starts_with(name)) return KeyFamily::kRxvt;
  if (IsVt200Line(term)) return KeyFamily::kRxvt;
  return KeyFamily::kXterm;
}

void TeachKeys(std::vector<KeySequence>& map, const std::vector<KeySequence>& entries) {
  for (const KeySequence& entry : entries) {
    auto same =
        std::find_if(map.begin(), map.end(), [&](const KeySequence& known) { return known.bytes == entry.bytes; });
    if (same != map.end()) {
      same->key = entry.key;
    } else {
      map.push_back(entry);
    }
  }
}

std::vector<KeySequence> KeyMapFor(KeyFamily family) {
  std::vector<KeySequence> map = CommonKeys();
  if (family == KeyFamily::kLinux) {
    TeachKeys(map, LinuxExtras());
  } else {
    TeachKeys(map, XtermExtras());
  }
  if (family != KeyFamily::kXterm) TeachKeys(map, ShiftedAsF11ToF20());
  return map;
}

int ShiftF1FunctionKey(KeyFamily family) { return family == KeyFamily::kXterm ? 13 : 11; }

std::vector<KeyCapability> KeyCapabilitiesFor(KeyFamily family) {
  std::vector<KeyCapability> caps;
  auto add = [&](std::string name, int scanCode) { caps.push_back({std::move(name), ExtendedKey(scanCode)}); };
  add("kcuu1", scan::kUp);
  add("kcud1", scan::kDown);
  add("kcub1", scan::kLeft);
  add("kcuf1", scan::kRight);
  add("khome", scan::kHome);
  add("kend", scan::kEnd);
  add("kpp", scan::kPgUp);
  add("knp", scan::kPgDn);
  add("kich1", scan::kIns);
  add("kdch1", scan::kDel);
  int shiftF1 = ShiftF1FunctionKey(family);
  for (int k = 0; k < 10; ++k) {
    add("kf" + std::to_string(1 + k), scan::kF1 + k);
    add("kf" + std::to_string(shiftF1 + k), scan::kShiftF1 + k);
  }
  // Ctrl (modifier 5) with the arrows, Home and End.
  add("kLFT5", scan::kCtrlLeft);
  add("kRIT5", scan::kCtrlRight);
  add("kHOM5", scan::kCtrlHome);
  add("kEND5", scan::kCtrlEnd);
  return caps;
}
