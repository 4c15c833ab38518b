#include "features/statistics/scroll_log.h"

#include "dos/dos_text.h"
#include "screen/text_screen.h"
#include "terminal/dos_keys.h"

LogView MoveLogView(LogView v, const std::string& key, int count) {
  const int page = v.visible;
  switch (IsExtendedKey(key) ? ScanCodeOf(key) : -1) {
    case scan::kDown:
      if (v.last < count) ++v.first, ++v.last;
      return v;
    case scan::kUp:
      if (v.first > 1) --v.first, --v.last;
      return v;
    case scan::kPgUp:
      if (v.first > page) {
        v.first -= page, v.last -= page;
      } else if (v.first > 1) {
        v.first = 1, v.last = page;
      }
      return v;
    case scan::kHome:
      if (v.first > 1) v.first = 1, v.last = page;
      return v;
    case scan::kEnd:
      if (v.last < count) v.last = count, v.first = count - page + 1;
      return v;
    case scan::kPgDn: break;
    default:
      if (key != kKeyReturn) return v;
  }
  // PgDn and Return: a page on, or up to the last page.
  if (v.last + page < count) {
    v.first += page, v.last += page;
  } else if (v.last < count) {
    v.last = count, v.first = count - page + 1;
  }
  return v;
}

namespace {

void ShowLines(const std::vector<std::string>& lines, const LogView& v, const LogPlace& place) {
  SetColour(place.foreground, place.background);
  for (int i = v.first; i <= v.last && place.top + i - v.first <= place.bottom; ++i) {
    MoveCursor(place.top + i - v.first, place.column);
    const std::string& line = i <= static_cast<int>(lines.size()) ? lines[i - 1] : std::string();
    PutText(PadOrCut(line, place.width));
  }
}

}  // namespace

void ScrollLog(const std::vector<std::string>& lines, int count, const LogPlace& place) {
  LogView view;
  view.visible = place.bottom - place.top + 1;
  view.last = view.visible;
  if (count < view.visible) count = view.visible;
  ShowLines(lines, view, place);
  for (;;) {
    std::string key = GetKey();
    if (key == kKeyEsc) return;
    LogView moved = MoveLogView(view, key, count);
    bool changed = moved.first != view.first;
    view = moved;
    if (changed) ShowLines(lines, view, place);
  }
}
