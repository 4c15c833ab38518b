/*
 * Works out where the cursor and the visible page go in a list, without drawing anything.
 * Positions count from 1, and for a list with entries each result keeps first <= cursor <= last,
 * with last - first + 1 equal to ListPageLines.
 */
#include "export/list_moves.h"

#include "platform/dos_keys.h"

ListPosition ListStart(int count) { return ListPosition{1, 1, ListPageLines(count)}; }

ListPosition MoveByKey(ListPosition p, int scanCode, int n) {
  const int v = ListPageLines(n);
  // These names refer to the members of the local copy p, so assigning to them changes what is
  // returned.
  auto& [c, f, l] = p;
  switch (scanCode) {
    case scan::kUp:
      if (c > f) {
        --c;
      } else if (c > 1) {
        --f, --l, --c;
      } else {
        f = n - v + 1, l = n, c = n;
      }
      break;
    case scan::kDown:
      if (c < l) {
        ++c;
      } else if (c < n) {
        ++f, ++l, ++c;
      } else {
        f = 1, l = v, c = 1;
      }
      break;
    case scan::kPgUp:
      if (f > v) {
        f -= v, l -= v, c -= v;
      } else if (f > 1) {
        // The cursor keeps its row on the page, so c must be worked out before f changes: page
        // 6-20 with cursor 9 becomes page 1-15 with cursor 4.
        c = c + 1 - f, f = 1, l = v;
      } else {
        c = 1;
      }
      break;
    case scan::kPgDn:
      if (l > n - v) {
        if (l < n) {
          // Less than a full page is left, so the last page shows: of 40 entries, page 20-34 with
          // cursor 22 becomes 26-40 with cursor 28.
          c = c + (n - v + 1) - f, f = n - v + 1, l = n;
        } else {
          c = n;
        }
      } else {
        f += v, l += v, c += v;
      }
      break;
    case scan::kHome:
      f = 1, l = v, c = 1;
      break;
    case scan::kEnd:
      f = n - v + 1, l = n, c = n;
      break;
    default:
      break;
  }
  return p;
}

ListPosition SearchByFirstCharacter(ListPosition p, char key, int n,
                                    const std::function<char(int)>& firstCharacter) {
  const int v = ListPageLines(n);
  const char wanted = (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : key;
  int hit = 0;
  // After the cursor to the end, then from the start up to the cursor itself.
  for (int e = p.cursor + 1; e <= n && hit == 0; ++e)
    if (firstCharacter(e) == wanted) hit = e;
  for (int e = 1; e <= p.cursor && hit == 0; ++e)
    if (firstCharacter(e) == wanted) hit = e;
  if (hit == 0) return p;
  if (hit < p.first || hit > p.last) {
    // A hit off the page becomes its top line unless the page would run past the end: of 40
    // entries, hit 20 shows 20-34, hit 30 shows 26-40.
    if (hit > n - v + 1) {
      p.first = n - v + 1, p.last = n;
    } else {
      p.first = hit, p.last = hit + v - 1;
    }
  }
  p.cursor = hit;
  return p;
}

bool IsSearchKey(const std::string& key) {
  if (key.size() != 1) return false;
  char k = key[0];
  return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z') || (k >= '0' && k <= '9');
}
