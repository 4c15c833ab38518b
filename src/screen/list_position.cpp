#include "screen/list_position.h"

#include <algorithm>

#include "terminal/dos_keys.h"

std::int64_t PageSize(std::int64_t count, std::int64_t visible) {
  return std::max<std::int64_t>(1, std::min(count, visible));
}

ListPosition StartPosition(std::int64_t count, std::int64_t visible) {
  return ListPosition{1, PageSize(count, visible), 1};
}

ListPosition FitPosition(ListPosition p, std::int64_t count, std::int64_t visible) {
  const std::int64_t v = PageSize(count, visible);
  const std::int64_t n = std::max<std::int64_t>(count, 1);
  if (p.first < 1 || p.first > n - v + 1 || p.last != p.first + v - 1 || p.cursor < p.first || p.cursor > p.last) {
    std::int64_t cursor = std::clamp<std::int64_t>(p.cursor, 1, n);
    p.first = std::clamp<std::int64_t>(p.first, 1, n - v + 1);
    if (cursor < p.first || cursor > p.first + v - 1) p.first = std::min(cursor, n - v + 1);
    p.last = p.first + v - 1;
    p.cursor = cursor;
  }
  return p;
}

ListPosition WholeList(std::int64_t count, std::int64_t cursor) {
  return ListPosition{1, std::max<std::int64_t>(count, 1), cursor};
}

bool MoveInList(ListPosition& p, int scanCode, std::int64_t count, std::int64_t visible) {
  const std::int64_t n = std::max<std::int64_t>(count, 1);
  const std::int64_t v = PageSize(count, visible);
  std::int64_t& f = p.first;
  std::int64_t& l = p.last;
  std::int64_t& c = p.cursor;
  switch (scanCode) {
    case scan::kUp:
      if (c > f) {
        --c;
      } else if (c > 1) {
        --f, --l, --c;
      } else {
        f = n - v + 1, l = n, c = n;
      }
      return true;
    case scan::kDown:
      if (c < l) {
        ++c;
      } else if (c < n) {
        ++f, ++l, ++c;
      } else {
        f = 1, l = v, c = 1;
      }
      return true;
    case scan::kPgUp:
      if (f > v) {
        f -= v, l -= v, c -= v;
      } else if (f > 1) {
        c = c + 1 - f, f = 1, l = v;
      } else {
        c = 1;
      }
      return true;
    case scan::kPgDn:
      if (l > n - v) {
        if (l < n) {
          c = c + (n - v + 1) - f, f = n - v + 1, l = n;
        } else {
          c = n;
        }
      } else {
        f += v, l += v, c += v;
      }
      return true;
    case scan::kHome: f = 1, l = v, c = 1; return true;
    case scan::kEnd: f = n - v + 1, l = n, c = n; return true;
    default: return false;
  }
}

bool SearchFirstCharacter(ListPosition& p, char letter, std::int64_t count, std::int64_t visible,
                          const std::function<char(std::int64_t)>& firstCharacterOf) {
  const std::int64_t n = count;
  const std::int64_t v = PageSize(count, visible);
  auto scan = [&](std::int64_t from, std::int64_t to) -> std::int64_t {
    for (std::int64_t a = from; a <= to; ++a)
      if (firstCharacterOf(a) == letter) return a;
    return 0;
  };
  // After the cursor on the page, then to the end of the table, then from the start.
  std::int64_t hit = scan(p.cursor + 1, p.last);
  if (hit == 0) hit = scan(std::max(p.cursor + 1, p.last + 1), n);
  if (hit == 0) hit = scan(1, p.cursor);
  if (hit == 0) return false;
  if (hit < p.first || hit > p.last) {
    if (hit > n - v + 1) {
      p.first = n - v + 1, p.last = n;
    } else {
      p.first = hit, p.last = hit + v - 1;
    }
  }
  p.cursor = hit;
  return true;
}

bool IsSearchKey(const std::string& key) {
  if (key.size() != 1) return false;
  char k = key[0];
  return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z') || (k >= '0' && k <= '9');
}
