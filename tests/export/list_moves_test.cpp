/*
 * Checks the cursor and page arithmetic of the list without a screen. Walk carries one
 * ListPosition through a table of steps, so each row starts where the row before it ended and
 * cannot be moved on its own. A page holds at most 15 entries.
 */
#include "export/list_moves.h"

#include <gtest/gtest.h>

#include "platform/dos_keys.h"

namespace {

struct Step {
  int scanCode;  // 0: search with the letter
  char letter;
  int cursor, first, last;
};

void Walk(int count, const std::string& firstLetters, const std::vector<Step>& steps) {
  ListPosition p = ListStart(count);
  // Entries count from 1 and the string from 0. at() throws if the search asks for an entry
  // outside the list.
  auto firstCharacter = [&](int e) { return firstLetters.at(e - 1); };
  int i = 0;
  for (const Step& s : steps) {
    p = s.scanCode ? MoveByKey(p, s.scanCode, count) : SearchByFirstCharacter(p, s.letter, count, firstCharacter);
    EXPECT_EQ(p.cursor, s.cursor) << "step " << i;
    EXPECT_EQ(p.first, s.first) << "step " << i;
    EXPECT_EQ(p.last, s.last) << "step " << i;
    ++i;
  }
}

}  // namespace

TEST(ListMoves, FortyEntriesWrapAndPage) {
  // Page down from page 16 to 30 would begin at 31, but the last full page begins at 26, so the
  // cursor lands there. Once on that page, it goes to 40.
  Walk(40, std::string(40, 'x'),
       {{scan::kUp, 0, 40, 26, 40},
        {scan::kDown, 0, 1, 1, 15},
        {scan::kPgDn, 0, 16, 16, 30},
        {scan::kPgDn, 0, 26, 26, 40},
        {scan::kPgDn, 0, 40, 26, 40},
        {scan::kPgUp, 0, 25, 11, 25},
        {scan::kPgUp, 0, 15, 1, 15},
        {scan::kPgUp, 0, 1, 1, 15},
        {scan::kEnd, 0, 40, 26, 40},
        {scan::kHome, 0, 1, 1, 15}});
}

TEST(ListMoves, SearchIsCyclicAndCaseSensitive) {
  //                 1234567890123456789012345
  std::string names = "xBxxxxxxxxxxxxxxxxxxbxxBx";
  // A hit outside the page becomes its first line where possible: 2 gives 2 to 16, but 24 is held
  // back to 11 to 25.
  Walk(25, names,
       {{0, 'b', 2, 1, 15},
        {0, 'b', 24, 11, 25},  // the small b at 21 is never found
        {0, 'B', 2, 2, 16},    // wraps; 2 lies outside the page
        {0, 'q', 2, 2, 16}});
}

TEST(ListMoves, ShortListShowsOnlyItsEntries) {
  Walk(3, "abc",
       {{scan::kDown, 0, 2, 1, 3},
        {scan::kEnd, 0, 3, 1, 3},
        {scan::kDown, 0, 1, 1, 3},
        {scan::kUp, 0, 3, 1, 3},
        {scan::kPgDn, 0, 3, 1, 3},
        {scan::kPgUp, 0, 1, 1, 3},
        {scan::kPgUp, 0, 1, 1, 3}});
}
