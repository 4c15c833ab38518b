#include "screen/boxes.h"

#include <vector>

#include "dos/build_info.h"
#include "terminal/console.h"
#include "dos/cp437.h"
#include "terminal/dos_keys.h"
#include "screen/text_screen.h"
#include "screen/window.h"

namespace {

void PrintIfNotEmpty(const std::string& text, int row) {
  if (!text.empty()) PrintCentered(text, row);
}

// Reads keys, upper-cased, until one of the answers; returns its index.
int WaitForAnswer(const std::vector<std::string>& answers) {
  for (;;) {
    std::string key = UpperKey(GetKey());
    for (std::size_t i = 0; i < answers.size(); ++i)
      if (key == answers[i]) return static_cast<int>(i);
  }
}

}  // namespace

void MessageBox(int kind, int& answer, const std::string& line1, const std::string& line2,
                const std::string& line3) {
  DrawWindow({.top = 8, .left = 20, .bottom = 15, .right = 60,
              .foreground = 0, .background = 3, .frameStyle = 2, .shadow = 0});
  SetColour(15, 3);
  PrintIfNotEmpty(line1, 10);
  PrintIfNotEmpty(line2, 11);
  PrintIfNotEmpty(line3, 12);
  SetCursorVisible(0);
  switch (kind) {
    case box_kind::kKeyOrFiveSeconds:
      WaitKeyOrSeconds(5);
      break;
    case box_kind::kYesNo:
      SetColour(15, 4);
      PrintCentered("[J/N]", 14);
      answer = WaitForAnswer({"N", "J"}) == 0 ? box_answer::kNo : box_answer::kYes;
      break;
    case box_kind::kAnyKey:
      SetColour(15, 7);
      PrintCentered(" Weiter mit Taste... ", 14);
      WaitAnyKey();
      break;
    case box_kind::kYesNoEscape: {
      SetColour(15, 4);
      PrintCentered("[J/N/Esc]", 14);
      static constexpr int kAnswers[] = {box_answer::kNo, box_answer::kYes, box_answer::kEscape};
      answer = kAnswers[WaitForAnswer({"N", "J", kKeyEsc})];
      break;
    }
    default:
      break;
  }
}

void MessageBox(int kind, const std::string& line1, const std::string& line2, const std::string& line3) {
  int unused = 0;
  MessageBox(kind, unused, line1, line2, line3);
}

bool AskYesNo(const std::string& line1, const std::string& line2, const std::string& line3) {
  int answer = 0;
  MessageBox(box_kind::kYesNo, answer, line1, line2, line3);
  return answer == box_answer::kYes;
}

void DrawMainScreen() {
  const std::string lowerHalfBlocks(80, static_cast<char>(220));
  SetColour(8, 7);
  MoveCursor(2, 1);
  PutText(lowerHalfBlocks);
  MoveCursor(24, 1);
  PutText(lowerHalfBlocks);
  SetColour(15, 7);
  MoveCursor(3, 1);
  for (int row = 3; row <= 23; ++row) PutText(std::string(80, static_cast<char>(177)), true);
  DrawWindow({.top = 19, .left = 59, .bottom = 21, .right = 75,
              .foreground = 0, .background = 7, .frameStyle = 2, .shadow = 16});
  SetColour(15, 7);
  MoveCursor(20, 61);
  PutText("DAVazad " DAVAZAD_VERSION "ß"_dos, true);
}

void ExitScreen() {
  DrawWindow({.top = 8, .left = 20, .bottom = 15, .right = 60,
              .foreground = 0, .background = 7, .frameStyle = 2, .shadow = 0});
  SetColour(12, 7);
  PrintCentered("Thank's for using", 10);
  SetColour(15, 7);
  PrintCentered(" DAVAzad ", 13);
  WaitKeyOrSeconds(2);
  SetColour(7, 0);
  ClearScreen();
  throw ProgramExit{0};
}

std::string AbortLine(const std::string& reason) {
  constexpr std::size_t kWidth = 39;
  const std::string text = cp437::FromUtf8(reason).value_or(reason);
  const std::string line = "Abbruch: " + text;
  return (line.size() <= kWidth ? line : text).substr(0, kWidth);
}
