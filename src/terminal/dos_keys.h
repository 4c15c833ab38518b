// Key values as the program reads them: empty (no key), one CP437 character, or a
// NUL followed by the PC scan code of an extended key.
#pragma once

#include <string>
#include <string_view>

inline std::string ExtendedKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }
inline bool IsExtendedKey(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }
inline int ScanCodeOf(const std::string& key) { return IsExtendedKey(key) ? static_cast<unsigned char>(key[1]) : -1; }

// Input that decodes to no key, as the key test receives it: NUL, the scan code 0
// (which no key has), then the bytes as they came.
inline std::string UnknownInput(std::string_view bytes) { return std::string(2, '\0').append(bytes); }
inline bool IsUnknownInput(const std::string& key) { return key.size() > 2 && key[0] == '\0' && key[1] == '\0'; }

namespace scan {
inline constexpr int kF1 = 59;  // F1-F10 are 59-68
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kShiftF1 = 84;  // Shift-F1 to Shift-F10 are 84-93
inline constexpr int kShiftF8 = 91;
inline constexpr int kShiftF9 = 92;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlHome = 119;
inline constexpr int kAltZ = 44;
}  // namespace scan

// PC scan code of Alt plus a letter (a-z or A-Z); -1 for anything else.
int AltLetterScanCode(char letter);

inline const std::string kKeyEsc = "\x1b";
inline const std::string kKeyReturn = "\r";
inline const std::string kKeyTab = "\t";
inline const std::string kKeyBackspace = "\b";
