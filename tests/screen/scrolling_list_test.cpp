#include "screen/scrolling_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/dos_keys.h"
#include "tests/screen/dumping_script.h"

namespace {

// What one run of a list of 40 entries (15 a page) did.
struct ListRun {
  ListExit exit;
  int draws = 0;
  int countAsked = 0;
  int tones = 0;
};

// Entry e begins with the letter 'A' + (e - 1) % 26: B at 2 and 28. Space is the
// list's own key that redraws (and moves down), F9 one that changes nothing, Return
// and Esc leave.
ListRun RunOnFortyEntries(const std::string& keys, bool search = true) {
  DumpingScript script(keys);
  ListRun run;
  ScrollingList list{.visible = 15,
                     .count = [&] { return ++run.countAsked, std::int64_t{40}; },
                     .drawPage = [&](const ListPosition&) { ++run.draws; },
                     .ownKeys =
                         [](const std::string& key, ListPosition& p) {
                           if (key == " ") return MoveInList(p, scan::kDown, 40, 15), ListKey::kRedraw;
                           if (ScanCodeOf(key) == scan::kF9) return ListKey::kHandled;
                           return key == kKeyReturn || key == kKeyEsc ? ListKey::kLeave : ListKey::kNotMine;
                         },
                     .firstCharacter = {}};
  if (search) list.firstCharacter = [](std::int64_t e) { return static_cast<char>('A' + (e - 1) % 26); };
  run.exit = RunScrollingList(StartPosition(40, 15), list);
  run.tones = script.Dumps().back().tones;
  return run;
}

TEST(ScrollingList, MovesSearchesRefusesAndLeaves) {
  struct Case {
    const char* name;
    std::string keys;
    bool search;
    std::string exitKey;
    ListPosition position;
    int draws;  // the first page counts
    int tones;
  };
  const std::vector<Case> cases = {
      {"return at the start", "<Return>", true, kKeyReturn, {1, 15, 1}, 1, 0},
      {"esc leaves too", "<Down><Esc>", true, kKeyEsc, {1, 15, 2}, 2, 0},
      {"movement keys draw", "<Down><PgDn><End><Up><Return>", true, kKeyReturn, {26, 40, 39}, 5, 0},
      {"home after page up", "<End><PgUp><Home><Return>", true, kKeyReturn, {1, 15, 1}, 4, 0},
      {"up on the first wraps to the end", "<Up><Return>", true, kKeyReturn, {26, 40, 40}, 2, 0},
      {"a letter finds the next entry", "b<Return>", true, kKeyReturn, {1, 15, 2}, 2, 0},
      {"the next hit beyond the page", "BB<Return>", true, kKeyReturn, {26, 40, 28}, 3, 0},
      {"a miss changes nothing, no tone", "<Down>9<Return>", true, kKeyReturn, {1, 15, 2}, 2, 0},
      {"keys without a meaning sound the tone", "<F5><Left>!<Tab><Return>", true, kKeyReturn, {1, 15, 1}, 1, 4},
      {"letters without a search are refused", "b1<Return>", false, kKeyReturn, {1, 15, 1}, 1, 2},
      {"the list's own keys: one redraws, one not", " <F9> <Return>", true, kKeyReturn, {1, 15, 3}, 3, 0},
  };
  for (const Case& c : cases) {
    const ListRun run = RunOnFortyEntries(c.keys, c.search);
    EXPECT_EQ(run.exit.key, c.exitKey) << c.name;
    EXPECT_EQ(run.exit.position.first, c.position.first) << c.name;
    EXPECT_EQ(run.exit.position.last, c.position.last) << c.name;
    EXPECT_EQ(run.exit.position.cursor, c.position.cursor) << c.name;
    EXPECT_EQ(run.draws, c.draws) << c.name;
    EXPECT_EQ(run.tones, c.tones) << c.name;
  }
}

// A list read as far as it is shown is not counted for keys that do not move in it.
TEST(ScrollingList, CountsOnlyToMoveOrSearch) {
  EXPECT_EQ(RunOnFortyEntries("<F5> <F9>!<Return>", true).countAsked, 0);
  EXPECT_EQ(RunOnFortyEntries("<Down>9<Return>", true).countAsked, 2);
}

}  // namespace
