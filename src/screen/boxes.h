// Message and question boxes, and the line that says why something was given up.
#pragma once

#include <string>

// Kinds of MessageBox: what it waits for.
namespace box_kind {
inline constexpr int kKeyOrFiveSeconds = 1;
inline constexpr int kYesNo = 2;        // "[J/N]"
inline constexpr int kAnyKey = 3;       // " Weiter mit Taste... "
inline constexpr int kNoWait = 4;       // returns at once; the box stays while work goes on
inline constexpr int kYesNoEscape = 5;  // "[J/N/Esc]"
inline constexpr int kNoWaitOther = 6;  // as kNoWait, like every kind not named here
}  // namespace box_kind

// The answers of the kinds that ask.
namespace box_answer {
inline constexpr int kNo = 2;
inline constexpr int kYes = 3;
inline constexpr int kEscape = 4;  // kYesNoEscape only
}  // namespace box_answer

// answer is written by the kinds kYesNo and kYesNoEscape only.
void MessageBox(int kind, int& answer, const std::string& line1, const std::string& line2, const std::string& line3);
// For kinds whose answer nobody reads.
void MessageBox(int kind, const std::string& line1, const std::string& line2, const std::string& line3);
// Asks a kYesNo question; true for J.
bool AskYesNo(const std::string& line1, const std::string& line2, const std::string& line3);

// A box line that says why something was given up: "Abbruch: " and the reason
// (UTF-8, as the failure detail gives it) in CP437, the reason alone where both
// do not fit between the frame (39 characters), cut to fit.
std::string AbortLine(const std::string& reason);
