// The key maps against the terminal database: every key capability that a
// terminal's terminfo entry lists for a key of the program decodes to that key's
// DOS value. The database is the independent record of what each terminal sends.
#include <curses.h>
#include <term.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_keys.h"
#include "platform/key_decoder.h"
#include "platform/key_maps.h"

namespace {

struct Capability {
  std::string name;
  int scanCode;
};

struct TerminalCase {
  const char* term;
  int firstShiftedF;  // the kfN that is Shift-F1 (0: the entry has none)
  bool ctrlKeys;      // lists Ctrl+Left/Right/Home/End (kLFT5, ...)
};

std::vector<Capability> CapabilitiesOf(const TerminalCase& c) {
  std::vector<Capability> caps = {
      {"kcuu1", scan::kUp},   {"kcud1", scan::kDown}, {"kcub1", scan::kLeft}, {"kcuf1", scan::kRight},
      {"khome", scan::kHome}, {"kend", scan::kEnd},   {"kpp", scan::kPgUp},   {"knp", scan::kPgDn},
      {"kich1", scan::kIns},  {"kdch1", scan::kDel},
  };
  for (int k = 0; k < 10; ++k) {
    caps.push_back({"kf" + std::to_string(1 + k), scan::kF1 + k});
    if (c.firstShiftedF) caps.push_back({"kf" + std::to_string(c.firstShiftedF + k), scan::kShiftF1 + k});
  }
  if (c.ctrlKeys) {
    caps.push_back({"kLFT5", scan::kCtrlLeft});
    caps.push_back({"kRIT5", scan::kCtrlRight});
    caps.push_back({"kHOM5", scan::kCtrlHome});
    caps.push_back({"kEND5", scan::kCtrlEnd});
  }
  return caps;
}

TEST(KeyMapsAgainstTerminfo, EveryListedKeyDecodesToItsDosValue) {
  const TerminalCase cases[] = {
      {"xterm-256color", 13, true},
      {"tmux-256color", 13, true},
      {"screen-256color", 0, false},
      {"linux", 11, false},
  };
  for (const TerminalCase& c : cases) {
    int status = 0;
    ASSERT_EQ(setupterm(c.term, -1, &status), OK) << c.term;
    auto map = KeyMapFor(KeyFamilyOfTerm(c.term));
    for (const Capability& cap : CapabilitiesOf(c)) {
      const char* bytes = tigetstr(cap.name.c_str());
      ASSERT_TRUE(bytes != nullptr && bytes != reinterpret_cast<char*>(-1)) << c.term << " lacks " << cap.name;
      std::string sequence = bytes;
      DecodedKey decoded = DecodeKey(map, sequence, 0, 25);
      EXPECT_EQ(decoded.kind, DecodedKey::kKey) << c.term << " " << cap.name;
      EXPECT_EQ(decoded.key, ExtendedKey(cap.scanCode)) << c.term << " " << cap.name;
      EXPECT_EQ(decoded.consumed, sequence.size()) << c.term << " " << cap.name;
    }
    del_curterm(cur_term);
  }
}

}  // namespace
