// Cursor movement and first-letter search of the lists: the scrolling lists (area
// list, file list view, directory export, drive browser) show a page of `visible`
// entries out of `count`; a pull-down's items and a form's fields are shown whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct ListPosition {
  std::int64_t first = 1;   // entry in the top row
  std::int64_t last = 1;    // entry in the bottom row
  std::int64_t cursor = 1;  // entry under the cursor bar
};

// The page size of a list of count entries: a short list shows only what exists.
std::int64_t PageSize(std::int64_t count, std::int64_t visible);
// The start position: first page, cursor on entry 1.
ListPosition StartPosition(std::int64_t count, std::int64_t visible);
// A remembered position checked against the current count (the table may have shrunk).
ListPosition FitPosition(ListPosition position, std::int64_t count, std::int64_t visible);
// A list of count entries shown whole (moved with visible = count), the cursor on
// entry cursor: Up and Down wrap around at either end, PgUp and PgDn go to the ends.
ListPosition WholeList(std::int64_t count, std::int64_t cursor);

// Applies Up, Down, PgUp, PgDn, Home or End (scan codes); false for any other key.
bool MoveInList(ListPosition& position, int scanCode, std::int64_t count, std::int64_t visible);

// The cyclic first-character search: looks for the entry after the cursor whose
// text begins with letter (already upper-cased; case-sensitive), trying the
// cursor's own entry last. On a hit the cursor moves there (the page follows) and
// true is returned; without one nothing changes.
bool SearchFirstCharacter(ListPosition& position, char letter, std::int64_t count, std::int64_t visible,
                          const std::function<char(std::int64_t)>& firstCharacterOf);

// True for the keys that start the search: A-Z, a-z, 0-9.
bool IsSearchKey(const std::string& key);
