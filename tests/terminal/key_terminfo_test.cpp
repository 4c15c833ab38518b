// The key maps against the terminal database: every key capability that a
// terminal's terminfo entry lists for a key of the program decodes to that key's
// DOS value. The database is the independent record of what each terminal sends.
#include <curses.h>
#include <term.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/headless.h"
#include "terminal/dos_keys.h"
#include "terminal/key_decoder.h"
#include "terminal/key_maps.h"
#include "terminal/terminfo_keys.h"

namespace {

struct Capability {
  std::string name;
  int scanCode;
};

struct TerminalCase {
  const char* term;
  int firstShiftedF;                     // the kfN that is Shift-F1 (0: the entry has none)
  bool ctrlKeys;                         // lists Ctrl+Left/Right/Home/End (kLFT5, ...)
  std::vector<std::string> absent = {};  // keys of the program the entry does not list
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

std::string Listed(const char* name) {
  const char* bytes = tigetstr(name);
  if (bytes == nullptr || bytes == reinterpret_cast<char*>(-1)) return {};
  return bytes;
}

// Each key the entry of c.term lists decodes in map to its DOS value; the keys it
// does not list are exactly c.absent.
void ExpectEntryDecodes(const TerminalCase& c, const std::vector<KeySequence>& map) {
  int status = 0;
  ASSERT_EQ(setupterm(c.term, -1, &status), OK) << c.term;
  for (const Capability& cap : CapabilitiesOf(c)) {
    std::string sequence = Listed(cap.name.c_str());
    bool expectedAbsent = std::find(c.absent.begin(), c.absent.end(), cap.name) != c.absent.end();
    EXPECT_EQ(sequence.empty(), expectedAbsent) << c.term << " " << cap.name;
    if (sequence.empty()) continue;
    DecodedKey decoded = DecodeKey(map, sequence, 0, 25);
    EXPECT_EQ(decoded.kind, DecodedKey::kKey) << c.term << " " << cap.name;
    EXPECT_EQ(decoded.key, ExtendedKey(cap.scanCode)) << c.term << " " << cap.name;
    EXPECT_EQ(decoded.consumed, sequence.size()) << c.term << " " << cap.name;
  }
  del_curterm(cur_term);
}

const std::vector<std::string> kVt220Lacks = {"khome", "kend", "kf5", "kf15", "kf16"};

TEST(KeyMapsAgainstTerminfo, EveryListedKeyDecodesToItsDosValue) {
  const TerminalCase cases[] = {
      {"xterm-256color", 13, true},        {"tmux-256color", 13, true},
      {"screen-256color", 0, false},       {"linux", 11, false},
      {"rxvt-unicode-256color", 11, true}, {"Eterm", 11, true},
      {"vt220", 11, false, kVt220Lacks},   {"putty", 11, false},
  };
  for (const TerminalCase& c : cases) ExpectEntryDecodes(c, KeyMapFor(KeyFamilyOfTerm(c.term)));
}

TEST(KeyMapsFromTerminfo, EveryListedKeyDecodesToItsDosValue) {
  const TerminalCase cases[] = {
      {"xterm", 13, true},
      {"tmux", 13, true},
      {"screen", 0, false},
      {"linux", 11, false},
      {"rxvt-unicode", 11, true},
      {"rxvt-unicode-256color", 11, true},
      {"vt220", 11, false, kVt220Lacks},
      {"putty", 11, false},
  };
  for (const TerminalCase& c : cases) {
    // What the entry alone gives, and the same over the built-in table.
    ExpectEntryDecodes(c, TerminfoKeys(c.term, KeyFamilyOfTerm(c.term)));
    ExpectEntryDecodes(c, KeyMapForTerm(c.term));
  }
}

TEST(KeyMapsFromTerminfo, KeysOnlyTheTerminalsOwnEntryKnowsAreDecoded) {
  // A compiled entry of a terminal with sequences of its own, found through TERMINFO.
  TempDir dir;
  WriteFileBytes(dir / "odd.src",
                 "davazad-odd|terminal with keys of its own,\n"
                 "\tcup=\\E[%i%p1%d;%p2%dH, kf8=\\E[90~, kf20=\\E[91~, kf21=\\E[92~,\n"
                 "\tkLFT5=\\E[93~, khome=\\E[H,\n");
  ASSERT_EQ(std::system(("tic -x -o " + dir.Path() + " " + (dir / "odd.src")).c_str()), 0);
  setenv("TERMINFO", dir.Path().c_str(), 1);
  std::vector<KeySequence> map = KeyMapForTerm("davazad-odd");
  unsetenv("TERMINFO");
  const std::pair<std::string, int> cases[] = {
      {"\x1b[90~", scan::kF1 + 7},   {"\x1b[91~", scan::kShiftF8}, {"\x1b[92~", scan::kShiftF9},
      {"\x1b[93~", scan::kCtrlLeft}, {"\x1b[H", scan::kHome},      {"\x1b[19~", scan::kF1 + 7},
  };
  for (const auto& [bytes, scanCode] : cases) {
    DecodedKey decoded = DecodeKey(map, bytes, 0, 25);
    EXPECT_EQ(decoded.key, ExtendedKey(scanCode)) << bytes.substr(1);
    EXPECT_EQ(decoded.consumed, bytes.size()) << bytes.substr(1);
  }
}

struct UndecodedCase {
  const char* term;
  std::string bytes;
};

TEST(KeyMapsFromTerminfo, FunctionKeysOutsideTheProgramStayUndecoded) {
  // xterm's F11 and F12 are keys of their own, which the program does not use;
  // tmux's Ctrl-F1 (kf25) is none either.
  const UndecodedCase cases[] = {
      {"xterm", "\x1b[23~"},
      {"xterm", "\x1b[24~"},
      {"tmux", "\x1b[1;5P"},
  };
  for (const UndecodedCase& c : cases) {
    DecodedKey decoded = DecodeKey(KeyMapForTerm(c.term), c.bytes, 0, 25);
    EXPECT_EQ(decoded.kind, DecodedKey::kDropped) << c.term << " " << c.bytes.substr(1);
  }
}

TEST(KeyMapsFromTerminfo, ATerminalTheDatabaseLacksGetsItsFamilysTable) {
  std::vector<KeySequence> builtIn = KeyMapFor(KeyFamily::kRxvt);
  std::vector<KeySequence> map = KeyMapForTerm("rxvt-not-in-any-database");
  ASSERT_EQ(map.size(), builtIn.size());
  for (std::size_t i = 0; i < map.size(); ++i) {
    EXPECT_EQ(map[i].bytes, builtIn[i].bytes);
    EXPECT_EQ(map[i].key, builtIn[i].key);
  }
}

}  // namespace
