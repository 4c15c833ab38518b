// The key loop that every scrolling list shares: the list draws its page and
// handles its own keys; the loop moves the bar (Up, Down, PgUp, PgDn, Home, End),
// searches by first letter, sounds the refusal tone for a key without a meaning
// and ends the list when one of the list's keys says so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "screen/list_position.h"

// What a list's own keys did with a key.
enum class ListKey {
  kNotMine,  // not one of the list's keys: moving, searching or the tone follow
  kHandled,  // done; the page stays as it is
  kRedraw,   // done; the page is drawn again
  kLeave,    // the list ends with this key
};

struct ScrollingList {
  std::int64_t visible = 1;  // rows of a page
  // The number of entries; asked only when the bar moves or a letter is searched,
  // so a list that is read as far as it is shown is not read whole before then.
  std::function<std::int64_t()> count;
  std::function<void(const ListPosition&)> drawPage;
  // The list's own keys, asked first; they may move the position.
  std::function<ListKey(const std::string& key, ListPosition& position)> ownKeys;
  // The first character of an entry for the letter search; without it letters
  // have no meaning in the list.
  std::function<char(std::int64_t)> firstCharacter;
};

// How a list was left: the key that ended it and where the bar stood.
struct ListExit {
  std::string key;
  ListPosition position;
};

// Hides the cursor, draws the page at start and runs the keys until one of the
// list's own keys leaves.
ListExit RunScrollingList(ListPosition start, const ScrollingList& list);
