#include "screen/list_position.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Scan codes, as they follow the zero byte of an extended key; 72 is also the letter H.
constexpr int kUp = 72, kDown = 80, kPgUp = 73, kPgDn = 81, kHome = 71, kEnd = 79;

// Keys are applied one after another, and expected is the position after the last one.
struct MoveCase {
  const char* name;
  std::int64_t count;
  ListPosition start;
  std::vector<int> keys;
  ListPosition expected;
};

TEST(ListPosition, MovementKeysOnFortyAndOnShortLists) {
  const std::vector<MoveCase> cases = {
      {"up on area 1 wraps to the end", 40, {1, 15, 1}, {kUp}, {26, 40, 40}},
      {"down on area 40 wraps to the start", 40, {26, 40, 40}, {kDown}, {1, 15, 1}},
      {"down at the bottom row scrolls", 40, {1, 15, 15}, {kDown}, {2, 16, 16}},
      {"up at the top row scrolls", 40, {2, 16, 2}, {kUp}, {1, 15, 1}},
      {"first page down", 40, {1, 15, 1}, {kPgDn}, {16, 30, 16}},
      {"second page down stops at the end", 40, {1, 15, 1}, {kPgDn, kPgDn}, {26, 40, 26}},
      {"third page down moves the bar to the end", 40, {1, 15, 1}, {kPgDn, kPgDn, kPgDn}, {26, 40, 40}},
      {"page up from the end", 40, {26, 40, 30}, {kPgUp}, {11, 25, 15}},
      {"page up near the start keeps the row", 40, {5, 19, 8}, {kPgUp}, {1, 15, 4}},
      {"page up from the page that starts at the page size", 40, {15, 29, 20}, {kPgUp}, {1, 15, 6}},
      {"page up from the page after it", 40, {16, 30, 20}, {kPgUp}, {1, 15, 5}},
      {"page up on the first page goes to area 1", 40, {1, 15, 9}, {kPgUp}, {1, 15, 1}},
      {"home", 40, {26, 40, 33}, {kHome}, {1, 15, 1}},
      {"end", 40, {1, 15, 3}, {kEnd}, {26, 40, 40}},
      {"short list: down wraps", 4, {1, 4, 4}, {kDown}, {1, 4, 1}},
      {"short list: up wraps", 4, {1, 4, 1}, {kUp}, {1, 4, 4}},
      {"short list: page down goes to the last", 4, {1, 4, 2}, {kPgDn}, {1, 4, 4}},
      {"short list: end", 4, {1, 4, 1}, {kEnd}, {1, 4, 4}},
      {"one entry stays", 1, {1, 1, 1}, {kDown, kUp, kPgDn, kPgUp, kEnd}, {1, 1, 1}},
  };
  for (const MoveCase& c : cases) {
    ListPosition p = c.start;
    for (int key : c.keys) EXPECT_TRUE(MoveInList(p, key, c.count, 15)) << c.name;
    EXPECT_EQ(p.first, c.expected.first) << c.name;
    EXPECT_EQ(p.last, c.expected.last) << c.name;
    EXPECT_EQ(p.cursor, c.expected.cursor) << c.name;
  }
  ListPosition p{1, 15, 1};
  EXPECT_FALSE(MoveInList(p, 75, 40, 15));  // Left is no movement key
}

TEST(ListPosition, FirstCharacterSearchIsCyclicAndCaseSensitive) {
  // Names of 40 areas: B at 5 and 30, a small b at 7, C at 2 only.
  auto first = [](std::int64_t a) -> char {
    if (a == 5 || a == 30) return 'B';
    if (a == 7) return 'b';
    if (a == 2) return 'C';
    return 'x';
  };
  // The search starts behind the cursor and comes to the cursor's own entry last. A hit on the
  // page moves just the cursor. Otherwise the hit becomes the top row unless the page would pass
  // the end: 5 gives 5-19, but 30 gives 26-40, as 40 - 15 + 1 = 26.
  struct Case {
    const char* name;
    ListPosition start;
    char letter;
    bool found;
    ListPosition expected;
  };
  const std::vector<Case> cases = {
      {"next on the page", {1, 15, 1}, 'B', true, {1, 15, 5}},
      {"beyond the page, near the end", {1, 15, 5}, 'B', true, {26, 40, 30}},
      {"wraps to the start, page follows", {26, 40, 30}, 'B', true, {5, 19, 5}},
      {"own area is tried last", {1, 15, 2}, 'C', true, {1, 15, 2}},
      {"a small b is skipped", {1, 15, 5}, 'B', true, {26, 40, 30}},
      {"no hit changes nothing", {3, 17, 9}, 'Z', false, {3, 17, 9}},
  };
  for (const Case& c : cases) {
    ListPosition p = c.start;
    EXPECT_EQ(SearchFirstCharacter(p, c.letter, 40, 15, first), c.found) << c.name;
    EXPECT_EQ(p.first, c.expected.first) << c.name;
    EXPECT_EQ(p.last, c.expected.last) << c.name;
    EXPECT_EQ(p.cursor, c.expected.cursor) << c.name;
  }
}

TEST(ListPosition, OnlyLettersAndDigitsSearch) {
  for (const char* key : {"a", "Z", "0", "9"}) EXPECT_TRUE(IsSearchKey(key)) << key;
  // The last key is a zero byte and H, an extended key. It needs the explicit length, since a
  // plain literal would end at the zero, and its H must not start a search.
  for (const std::string& key : {std::string(" "), std::string("+"), std::string("\x84"), std::string("\0H", 2)})
    EXPECT_FALSE(IsSearchKey(key));
}

TEST(ListPosition, RememberedPositionIsFittedToAShrunkenTable) {
  // With 20 entries the last full page starts at 20 - 15 + 1 = 6, and the cursor is pulled from 33
  // to 20. A position that still fits stays as it is.
  ListPosition p = FitPosition({26, 40, 33}, 20, 15);
  EXPECT_EQ(p.first, 6);
  EXPECT_EQ(p.last, 20);
  EXPECT_EQ(p.cursor, 20);
  p = FitPosition({5, 19, 8}, 40, 15);
  EXPECT_EQ(p.first, 5);
  EXPECT_EQ(p.cursor, 8);
}

}  // namespace
