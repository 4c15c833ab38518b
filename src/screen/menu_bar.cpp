#include "screen/menu_bar.h"

#include <algorithm>

#include "screen/text_screen.h"
#include "screen/window.h"
#include "terminal/dos_keys.h"

namespace {

struct Bar {
  const MenuDefinition& menu;
  int count;                  // number of menus
  std::vector<int> columns;   // start column of each title, index 0 unused
  std::vector<char> hotkeys;  // upper-cased title hot keys, 0 for none

  explicit Bar(const MenuDefinition& m)
      : menu(m), count(static_cast<int>(m.items.size()) - 1), columns(m.items.size(), 0), hotkeys(m.items.size(), 0) {
    int column = 2;
    for (int k = 1; k <= count; ++k) {
      const std::string& title = Title(k);
      columns[static_cast<std::size_t>(k)] = column;
      column += static_cast<int>(title.size()) + 1;
      std::size_t at = title.find(m.marker);
      if (at != std::string::npos && at + 1 < title.size())
        hotkeys[static_cast<std::size_t>(k)] = UpperKey(title.substr(at + 1, 1))[0];
    }
  }

  const std::string& Title(int k) const {
    static const std::string kNone;
    return k < static_cast<int>(menu.titles.size()) ? menu.titles[static_cast<std::size_t>(k)] : kNone;
  }
  int Count(int k) const {
    return k < static_cast<int>(menu.counts.size()) ? menu.counts[static_cast<std::size_t>(k)] : 0;
  }
  void DrawTitle(int k, int mode) const {
    const ColourPair start = mode == hotkey_mode::kHighlighted ? menu.selected : menu.normal;
    SetColour(start.foreground, start.background);
    MoveCursor(1, columns[static_cast<std::size_t>(k)], 0);
    PrintHotkeyText(Title(k), menu.hotkey, menu.selected, menu.normal, menu.marker, mode);
  }
  int Previous(int k) const { return k == 1 ? count : k - 1; }
  int Next(int k) const { return k == count ? 1 : k + 1; }
};

struct PullDownFrame {
  int left, right, bottom;
};

// The window of a pull-down: below its title, as wide as the longest item plus
// the frame and a blank each side, kept left of the shadow's last column.
PullDownFrame FrameOf(const Bar& bar, int k) {
  std::size_t widest = 0;
  const std::vector<std::string>& texts = bar.menu.items[static_cast<std::size_t>(k)];
  for (int i = 1; i <= bar.Count(k) && i < static_cast<int>(texts.size()); ++i)
    widest = std::max(widest, texts[static_cast<std::size_t>(i)].size());
  int left = std::max(bar.columns[static_cast<std::size_t>(k)] - 1, 1);
  int right = left + static_cast<int>(widest) + 2;
  if (right > 78) {
    left -= right - 78;
    right = 78;
  }
  return {left, right, bar.Count(k) + 3};
}

}  // namespace

MenuBarChoice MenuBar(const MenuDefinition& menu) {
  const Bar bar(menu);
  if (bar.count < 1) return {};

  SetColour(menu.normal.foreground, menu.normal.background);
  MoveCursor(1, 1, 0);
  PutText(std::string(80, ' '));
  for (int k = 1; k <= bar.count; ++k) bar.DrawTitle(k, hotkey_mode::kNormal);
  bar.DrawTitle(1, hotkey_mode::kHighlighted);
  int current = 1;
  int previous = 1;
  auto redrawTitles = [&] {
    bar.DrawTitle(previous, hotkey_mode::kNormal);
    bar.DrawTitle(current, hotkey_mode::kHighlighted);
    previous = current;
  };

  for (;;) {
    const std::string key = UpperKey(GetKey());
    bool open = false;
    if (key == "Q") return {.quit = true};
    switch (ScanCodeOf(key)) {
      case scan::kLeft: current = bar.Previous(current); break;
      case scan::kRight: current = bar.Next(current); break;
      case scan::kHome: current = 1; break;
      case scan::kEnd: current = bar.count; break;
      case scan::kDown: open = true; break;
      default:
        if (key == kKeyReturn) {
          open = true;
        } else if (key == kKeyEsc) {
          return {};
        } else if (key.size() == 1) {
          for (int k = 1; k <= bar.count && !open; ++k)
            if (bar.hotkeys[static_cast<std::size_t>(k)] == key[0]) current = k, open = true;
        }
    }
    redrawTitles();
    if (!open) continue;

    for (;;) {
      const PullDownFrame frame = FrameOf(bar, current);
      ScreenArray saved;
      SaveScreenRect(frame.left, frame.right + 2, 2, frame.bottom + 1, saved);
      DrawWindow({.top = 2,
                  .left = frame.left,
                  .bottom = frame.bottom,
                  .right = frame.right,
                  .foreground = menu.normal.foreground,
                  .background = menu.normal.background,
                  .shadow = menu.shadow});
      const int result = PullDownSelect(menu.items, {.menu = current,
                                                     .count = bar.Count(current),
                                                     .alignment = menu.alignment,
                                                     .left = frame.left + 2,
                                                     .right = frame.right - 2,
                                                     .top = 3,
                                                     .marker = menu.marker,
                                                     .normal = menu.normal,
                                                     .highlight = menu.selected,
                                                     .hotkey = menu.hotkey});
      if (result >= 1 && result <= bar.Count(current)) return {.menu = current, .item = result};
      if (result == pulldown_result::kQuit) return {.quit = true};
      if (result == pulldown_result::kLeft) current = bar.Previous(current);
      if (result == pulldown_result::kRight) current = bar.Next(current);
      redrawTitles();
      RestoreScreenRect(frame.left, frame.right + 2, 2, frame.bottom + 1, saved);
      if (result == pulldown_result::kEscape) return {};
    }
  }
}
