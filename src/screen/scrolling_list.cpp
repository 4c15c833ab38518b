#include "screen/scrolling_list.h"

#include "screen/text_screen.h"
#include "terminal/dos_keys.h"

namespace {

bool IsMoveKey(int scanCode) {
  switch (scanCode) {
    case scan::kUp:
    case scan::kDown:
    case scan::kPgUp:
    case scan::kPgDn:
    case scan::kHome:
    case scan::kEnd: return true;
    default: return false;
  }
}

// What moving or searching made of a key.
enum class Step { kRedraw, kNothing, kRefused };

Step MoveOrSearch(const ScrollingList& list, const std::string& key, ListPosition& p) {
  if (IsMoveKey(ScanCodeOf(key))) {
    MoveInList(p, ScanCodeOf(key), list.count(), list.visible);
    return Step::kRedraw;
  }
  if (list.firstCharacter && IsSearchKey(key))
    return SearchFirstCharacter(p, UpperKey(key)[0], list.count(), list.visible, list.firstCharacter) ? Step::kRedraw
                                                                                                      : Step::kNothing;
  return Step::kRefused;
}

}  // namespace

ListExit RunScrollingList(ListPosition start, const ScrollingList& list) {
  ListPosition p = start;
  SetCursorVisible(0);
  list.drawPage(p);
  for (;;) {
    const std::string key = GetKey();
    const ListKey own = list.ownKeys ? list.ownKeys(key, p) : ListKey::kNotMine;
    if (own == ListKey::kLeave) return {key, p};
    Step step = own == ListKey::kRedraw ? Step::kRedraw : Step::kNothing;
    if (own == ListKey::kNotMine) step = MoveOrSearch(list, key, p);
    if (step == Step::kRedraw) list.drawPage(p);
    if (step == Step::kRefused) PlayTones(kRefusedTone);
  }
}
