#include "screen/pulldown.h"

#include <algorithm>

#include "screen/list_position.h"
#include "screen/text_screen.h"
#include "terminal/dos_keys.h"

namespace {

void Use(ColourPair colours) { SetColour(colours.foreground, colours.background); }

// Where an item's text starts for the alignment (the length counts the marker).
int ItemColumn(char alignment, int left, int right, int length) {
  switch (alignment) {
    case 'R': return right - length;
    case 'C': return left + 1 + ((right - left - 1) - length - 1) / 2;
    default: return left;
  }
}

struct ItemPainter {
  const std::vector<std::string>& texts;
  char alignment;
  int left, right, top, barWidth;
  char marker;
  ColourPair normal, highlight, hotkey;

  // The bar of w blanks from column left - 1, then the item in the mode's colours.
  void Draw(int item, int mode) const {
    const std::string& text = texts[static_cast<std::size_t>(item)];
    int row = top + item - 1;
    Use(mode == hotkey_mode::kHighlighted ? highlight : normal);
    SetCursorVisible(0);
    MoveCursor(row, left - 1);
    PutText(std::string(static_cast<std::size_t>(barWidth), ' '));
    MoveCursor(row, ItemColumn(alignment, left, right, static_cast<int>(text.size())));
    PrintHotkeyText(text, hotkey, highlight, normal, marker, mode);
  }
};

}  // namespace

void PrintHotkeyText(const std::string& text, ColourPair hotkey, ColourPair highlight, ColourPair normal, char marker,
                     int mode) {
  const std::size_t length = text.size();
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == marker) {
      ++i;
      Use(mode == hotkey_mode::kNormal ? hotkey : highlight);
    }
    if (i >= length) break;  // a marker at the end: nothing written, its colour stays
    PutText(std::string(1, text[i]));
    Use(mode == hotkey_mode::kHighlighted ? highlight : normal);
  }
}

int PullDownSelect(const MenuItems& items, const PullDown& pullDown) {
  const auto& [menu, wanted, alignment, left, right, top, marker, normal, highlight, hotkey] = pullDown;
  const std::string align = UpperKey(alignment);
  if ((align != "L" && align != "C" && align != "R") || left < 1 || right > 80 || top < 1 || top > 24)
    return pulldown_result::kRejected;
  if (menu < 0 || menu >= static_cast<int>(items.size())) return pulldown_result::kRejected;
  const std::vector<std::string>& texts = items[static_cast<std::size_t>(menu)];
  const int count = std::min(wanted, static_cast<int>(texts.size()) - 1);
  if (count < 1) return pulldown_result::kRejected;

  // Hot key of each item: the upper-cased character after its first marker, 0 for none.
  std::vector<char> hotkeys(static_cast<std::size_t>(count) + 1, 0);
  std::size_t longest = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string& text = texts[static_cast<std::size_t>(i)];
    std::size_t at = text.find(marker);
    if (at != std::string::npos && at + 1 < text.size())
      hotkeys[static_cast<std::size_t>(i)] = UpperKey(text.substr(at + 1, 1))[0];
    longest = std::max(longest, text.size());
  }
  const ItemPainter painter{texts,  align[0], left,      right, top, static_cast<int>(longest) + 1,
                            marker, normal,   highlight, hotkey};

  for (int i = 1; i <= count; ++i) painter.Draw(i, hotkey_mode::kNormal);
  painter.Draw(1, hotkey_mode::kHighlighted);

  int current = 1;
  auto moveTo = [&](int item) {
    painter.Draw(current, hotkey_mode::kNormal);
    current = item;
    painter.Draw(current, hotkey_mode::kHighlighted);
  };
  for (;;) {
    const std::string key = UpperKey(GetKey());
    if (key == "Q") return pulldown_result::kQuit;
    const int code = ScanCodeOf(key);
    if (code == scan::kLeft) return pulldown_result::kLeft;
    if (code == scan::kRight) return pulldown_result::kRight;
    // The items are a list shown whole: Up and Down wrap, PgUp and PgDn go to the ends.
    ListPosition bar = WholeList(count, current);
    if (MoveInList(bar, code, count, count)) {
      moveTo(static_cast<int>(bar.cursor));
      continue;
    }
    if (key == kKeyReturn) return current;
    if (key == kKeyEsc) return pulldown_result::kEscape;
    int chosen = 0;
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && static_cast<unsigned char>(key[0]) <= 127)
      for (int i = 1; i <= count; ++i)
        if (hotkeys[static_cast<std::size_t>(i)] == key[0]) chosen = i;
    if (chosen == 0) {
      PlayTones(kMenuTone);
      continue;
    }
    moveTo(chosen);
    return chosen;
  }
}
