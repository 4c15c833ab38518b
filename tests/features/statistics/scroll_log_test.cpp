#include "features/statistics/scroll_log.h"

#include <gtest/gtest.h>

#include "terminal/dos_keys.h"

namespace {

std::string Key(const std::string& name) {
  if (name == "Return") return kKeyReturn;
  if (name == "F1") return ExtendedKey(scan::kF1);
  static const std::pair<const char*, int> keys[] = {{"Down", scan::kDown}, {"Up", scan::kUp},
                                                     {"PgDn", scan::kPgDn}, {"PgUp", scan::kPgUp},
                                                     {"Home", scan::kHome}, {"End", scan::kEnd}};
  for (const auto& [n, code] : keys)
    if (name == n) return ExtendedKey(code);
  return name;
}

}  // namespace

TEST(ScrollLog, TwelveLinesPageAndEnds) {
  struct Step {
    const char* key;
    int first, last;
  } steps[] = {{"PgDn", 6, 10}, {"PgDn", 8, 12},   {"PgDn", 8, 12}, {"End", 8, 12}, {"PgUp", 3, 7},
               {"PgUp", 1, 5},  {"Return", 6, 10}, {"Down", 7, 11}, {"Up", 6, 10},  {"Home", 1, 5},
               {"Up", 1, 5},    {"End", 8, 12},    {"Down", 8, 12}, {"F1", 8, 12}};
  LogView v;
  for (const Step& s : steps) {
    v = MoveLogView(v, Key(s.key), 12);
    EXPECT_EQ(v.first, s.first) << s.key;
    EXPECT_EQ(v.last, s.last) << s.key;
  }
}

TEST(ScrollLog, FiveLinesNeverMove) {
  for (const char* key : {"Down", "Up", "PgDn", "PgUp", "Home", "End", "Return", "x"}) {
    LogView v = MoveLogView(LogView{}, Key(key), 5);
    EXPECT_EQ(v.first, 1) << key;
    EXPECT_EQ(v.last, 5) << key;
  }
}
