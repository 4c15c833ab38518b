#include "frame/key_test.h"

#include <map>
#include <string_view>

#include "dos/cp437.h"
#include "screen/text_screen.h"
#include "terminal/console.h"
#include "terminal/dos_keys.h"

namespace {

constexpr int kLastKeyRow = 23;

const std::map<int, std::string>& ScanNames() {
  static const std::map<int, std::string> names = [] {
    std::map<int, std::string> n = {
        {scan::kHome, "Home"},     {scan::kUp, "Up"},           {scan::kPgUp, "PgUp"},
        {scan::kLeft, "Left"},     {scan::kRight, "Right"},     {scan::kEnd, "End"},
        {scan::kDown, "Down"},     {scan::kPgDn, "PgDn"},       {scan::kIns, "Ins"},
        {scan::kDel, "Del"},       {scan::kCtrlLeft, "C-Left"}, {scan::kCtrlRight, "C-Right"},
        {scan::kCtrlEnd, "C-End"}, {scan::kCtrlHome, "C-Home"},
    };
    for (int k = 1; k <= 10; ++k) {
      n[scan::kF1 + k - 1] = "F" + std::to_string(k);
      n[scan::kShiftF1 + k - 1] = "S-F" + std::to_string(k);
    }
    for (char c = 'a'; c <= 'z'; ++c) n[AltLetterScanCode(c)] = std::string("A-") + c;
    return n;
  }();
  return names;
}

// A byte of an unknown sequence as the operator reads it: ESC, a control as ^X,
// anything outside ASCII as ".".
std::string ByteName(unsigned char byte) {
  if (byte == 0x1b) return "ESC";
  if (byte < 0x20) return std::string("^") + static_cast<char>('@' + byte);
  if (byte == 0x20) return "SP";
  if (byte == 0x7f) return "DEL";
  if (byte > 0x7f) return ".";
  return std::string(1, static_cast<char>(byte));
}

// "unbekannt: 1b 5b 39 39 7e  (ESC [ 9 9 ~)"; a long sequence is cut to fit the row.
std::string DescribeUnknownInput(std::string_view bytes) {
  constexpr std::size_t kShownBytes = 12;
  constexpr char kHexDigits[] = "0123456789abcdef";
  std::string hex;
  std::string names;
  for (std::size_t i = 0; i < bytes.size() && i < kShownBytes; ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (i > 0) hex += ' ', names += ' ';
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 0xF];
    names += ByteName(byte);
  }
  std::string more = bytes.size() > kShownBytes ? " .." : "";
  return "unbekannt: " + hex + more + "  (" + names + more + ")";
}

}  // namespace

std::string DescribeKey(const std::string& key) {
  if (IsUnknownInput(key)) return DescribeUnknownInput(std::string_view(key).substr(2));
  if (IsExtendedKey(key)) {
    int code = ScanCodeOf(key);
    auto name = ScanNames().find(code);
    return "NUL " + std::to_string(code) + (name != ScanNames().end() ? "  (" + name->second + ")" : "");
  }
  if (key.size() != 1) return "?";
  int code = static_cast<unsigned char>(key[0]);
  static const std::map<int, std::string> controls = {
      {8, "Backspace"}, {9, "Tab"}, {13, "Return"}, {27, "Esc"}, {32, "Space"}};
  auto control = controls.find(code);
  if (control != controls.end()) return std::to_string(code) + "  (" + control->second + ")";
  if (code < 32) return std::to_string(code) + "  (Ctrl+" + static_cast<char>('@' + code) + ")";
  return std::to_string(code) + "  '" + key + "'";
}

void RunKeyTest() {
  // What the terminal sends for a key the maps do not know is what the operator
  // most needs to see here.
  TheConsole().PassUnknownInput();
  SetColour(7, 0);
  ClearScreen();
  SetColour(15, 1);
  MoveCursor(1, 1, 0);
  PutText(std::string(80, ' '));
  PrintCentered("DavAzad Tastentest - Esc zweimal beendet", 1);
  // A line of the code page's box, block and letter glyphs, to check the terminal shows them.
  SetColour(11, 4);
  MoveCursor(25, 1, 0);
  PutText(std::string(80, ' '));
  PrintCentered("Zeichen: ░▒▓█▄▀ ╔═╦═╗║╚╝ ┌─┬─┐│└┘ ├┼┤ äöüÄÖÜß ☺♥►⌂"_dos, 25);
  int row = 3;
  bool lastWasEsc = false;
  for (;;) {
    std::string key = GetKey();
    if (row > kLastKeyRow) {
      SetColour(7, 0);
      for (int r = 3; r <= kLastKeyRow; ++r) {
        MoveCursor(r, 1, 0);
        PutText(std::string(80, ' '));
      }
      row = 3;
    }
    SetColour(14, 0);
    MoveCursor(row++, 3, 0);
    PutText(DescribeKey(key));
    bool isEsc = key == kKeyEsc;
    if (isEsc && lastWasEsc) throw ProgramExit{0};
    lastWasEsc = isEsc;
  }
}
