#include "screen/boxes.h"

#include <vector>

#include "dos/cp437.h"
#include "screen/text_screen.h"
#include "screen/window.h"
#include "terminal/console.h"
#include "terminal/dos_keys.h"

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

void MessageBox(int kind, int& answer, const std::string& line1, const std::string& line2, const std::string& line3) {
  DrawWindow(NoticeWindow());
  SetColour(15, 3);
  PrintIfNotEmpty(line1, 10);
  PrintIfNotEmpty(line2, 11);
  PrintIfNotEmpty(line3, 12);
  SetCursorVisible(0);
  switch (kind) {
    case box_kind::kKeyOrFiveSeconds: WaitKeyOrSeconds(5); break;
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
    default: break;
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

std::string AbortLine(const std::string& reason) {
  constexpr std::size_t kWidth = 39;
  const std::string text = cp437::FromUtf8(reason).value_or(reason);
  const std::string line = "Abbruch: " + text;
  return (line.size() <= kWidth ? line : text).substr(0, kWidth);
}
