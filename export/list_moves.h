// Cursor movement in a paged selection list of count entries, as the area list
// moves: one page of up to 15 lines, wrapping at both ends, and a search by the
// first character of an entry. A list shorter than a page shows only its entries.
#pragma once

#include <functional>
#include <string>

struct ListPosition {
  int cursor = 1;
  int first = 1;
  int last = 15;
};

inline constexpr int kListPage = 15;

// The visible lines of a list of count entries.
inline int ListPageLines(int count) { return count < kListPage ? count : kListPage; }

// The start position of a list of count entries.
ListPosition ListStart(int count);

// The position after an extended key (Up, Down, PgUp, PgDn, Home, End).
ListPosition MoveByKey(ListPosition p, int scanCode, int count);

// The position after a typed letter or digit: the next entry after the cursor, cyclic,
// whose text begins with the upper-cased key (case-sensitive, so an entry that begins
// with a small letter is never found). firstCharacter(e) gives entry e's first byte.
ListPosition SearchByFirstCharacter(ListPosition p, char key, int count,
                                    const std::function<char(int)>& firstCharacter);

// True for a key that searches: a letter A-Z, a-z or a digit 0-9.
bool IsSearchKey(const std::string& key);
