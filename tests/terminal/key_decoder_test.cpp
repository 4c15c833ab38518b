#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "terminal/dos_keys.h"

namespace {

std::string X(int scanCode) { return ExtendedKey(scanCode); }

struct RawCase {
  const char* term;
  std::string bytes;
  std::string key;
};

// Every key the program needs, as the terminals send it.
const RawCase kRawCases[] = {
    // xterm and the emulators that follow it (tmux and screen send the same)
    {"xterm-256color", "\x1b[A", X(scan::kUp)},
    {"xterm-256color", "\x1b[B", X(scan::kDown)},
    {"xterm-256color", "\x1b[C", X(scan::kRight)},
    {"xterm-256color", "\x1b[D", X(scan::kLeft)},
    {"xterm-256color", "\x1bOA", X(scan::kUp)},
    {"xterm-256color", "\x1b[H", X(scan::kHome)},
    {"xterm-256color", "\x1b[F", X(scan::kEnd)},
    {"xterm-256color", "\x1b[5~", X(scan::kPgUp)},
    {"xterm-256color", "\x1b[6~", X(scan::kPgDn)},
    {"xterm-256color", "\x1b[2~", X(scan::kIns)},
    {"xterm-256color", "\x1b[3~", X(scan::kDel)},
    {"xterm-256color", "\x1bOP", X(scan::kF1)},
    {"xterm-256color", "\x1bOS", X(scan::kF1 + 3)},
    {"xterm-256color", "\x1b[15~", X(scan::kF1 + 4)},
    {"xterm-256color", "\x1b[20~", X(scan::kF9)},
    {"xterm-256color", "\x1b[21~", X(scan::kF10)},
    {"xterm-256color", "\x1b[1;2P", X(scan::kShiftF1)},
    {"xterm-256color", "\x1b[1;2S", X(scan::kShiftF1 + 3)},
    {"xterm-256color", "\x1b[15;2~", X(scan::kShiftF1 + 4)},
    {"xterm-256color", "\x1b[19;2~", X(scan::kShiftF8)},
    {"xterm-256color", "\x1b[20;2~", X(scan::kShiftF9)},
    {"xterm-256color", "\x1b[21;2~", X(scan::kShiftF1 + 9)},
    {"xterm-256color", "\x1b[1;5D", X(scan::kCtrlLeft)},
    {"xterm-256color", "\x1b[1;5C", X(scan::kCtrlRight)},
    {"xterm-256color", "\x1b[1;5H", X(scan::kCtrlHome)},
    {"xterm-256color", "\x1b[1;5F", X(scan::kCtrlEnd)},
    {"xterm-256color", "\x1bz", X(scan::kAltZ)},
    {"xterm-256color",
     "\x1b"
     "a",
     X(30)},
    {"xterm-256color", "\x1bQ", X(16)},
    // tmux and screen: Home and End as VT220 keys
    {"tmux-256color", "\x1b[1~", X(scan::kHome)},
    {"tmux-256color", "\x1b[4~", X(scan::kEnd)},
    {"tmux-256color", "\x1b[19;2~", X(scan::kShiftF8)},
    {"screen-256color", "\x1b[1~", X(scan::kHome)},
    {"screen-256color", "\x1b[20;2~", X(scan::kShiftF9)},
    {"screen-256color", "\x1b[1;5C", X(scan::kCtrlRight)},
    // the Linux console
    {"linux", "\x1b[[A", X(scan::kF1)},
    {"linux", "\x1b[[E", X(scan::kF1 + 4)},
    {"linux", "\x1b[17~", X(scan::kF1 + 5)},
    {"linux", "\x1b[21~", X(scan::kF10)},
    {"linux", "\x1b[23~", X(scan::kShiftF1)},
    {"linux", "\x1b[32~", X(scan::kShiftF8)},
    {"linux", "\x1b[33~", X(scan::kShiftF9)},
    {"linux", "\x1b[34~", X(scan::kShiftF1 + 9)},
    {"linux", "\x1b[1~", X(scan::kHome)},
    {"linux", "\x1b[4~", X(scan::kEnd)},
    // rxvt, Eterm, PuTTY and the VT220 line: Shift-F1..F10 as F11-F20
    {"rxvt-unicode-256color", "\x1b[32~", X(scan::kShiftF8)},
    {"rxvt-unicode-256color", "\x1b[33~", X(scan::kShiftF9)},
    {"rxvt-unicode-256color", "\x1b[7^", X(scan::kCtrlHome)},
    {"rxvt", "\x1b[23~", X(scan::kShiftF1)},
    {"Eterm", "\x1b[34~", X(scan::kShiftF1 + 9)},
    {"putty", "\x1b[25~", X(scan::kShiftF1 + 2)},
    {"vt220", "\x1b[31~", X(scan::kShiftF1 + 6)},
    {"screen.rxvt", "\x1b[32~", X(scan::kShiftF8)},
    // plain bytes
    {"xterm", "\t", "\t"},
    {"xterm", "\x7f", "\b"},
    {"xterm", "\b", "\b"},
    {"xterm", "\r", "\r"},
    {"xterm", "\n", "\r"},
    {"xterm", "A", "A"},
    {"xterm", " ", " "},
    // typed UTF-8 becomes its code-page byte
    {"xterm", "\xc3\xa4", "\x84"},
    {"xterm", "\xc3\x9f", "\xe1"},
    {"xterm", "\xe2\x95\x90", "\xcd"},
};

TEST(KeyDecoder, DecodesEveryKeyAsItsTerminalSendsIt) {
  for (const RawCase& c : kRawCases) {
    auto map = KeyMapFor(KeyFamilyOfTerm(c.term));
    DecodedKey decoded = DecodeKey(map, c.bytes, 0, 25);
    EXPECT_EQ(decoded.kind, DecodedKey::kKey) << c.term << " " << c.bytes.substr(1);
    EXPECT_EQ(decoded.key, c.key) << c.term << " " << c.bytes.substr(1);
    EXPECT_EQ(decoded.consumed, c.bytes.size()) << c.term << " " << c.bytes.substr(1);
  }
}

struct TimedCase {
  std::string bytes;
  double msSinceLastByte;
  DecodedKey::Kind kind;
  std::string key;
  std::size_t consumed;
};

const TimedCase kTimedCases[] = {
    {"\x1b", 0, DecodedKey::kWait, "", 0},  // could still become Alt or a key
    {"\x1b", 24.9, DecodedKey::kWait, "", 0},
    {"\x1b", 25, DecodedKey::kKey, "\x1b", 1},     // Esc alone after the delay
    {"\x1b\x1b", 0, DecodedKey::kKey, "\x1b", 2},  // Esc Esc: at once
    {"\x1b[", 0, DecodedKey::kWait, "", 0},
    {"\x1b[1;", 3, DecodedKey::kWait, "", 0},
    {"\x1b[1;", 30, DecodedKey::kDropped, "", 4},         // a broken sequence is dropped
    {"\x1b[", 30, DecodedKey::kKey, "\x1b", 1},           // Esc, then "["
    {"\x1bO", 30, DecodedKey::kKey, ExtendedKey(24), 2},  // Alt+O
    {"\x1b[200~", 0, DecodedKey::kDropped, "", 6},        // unknown sequences mean nothing
    {"\x1b[1;3A", 0, DecodedKey::kDropped, "", 6},
    {"\x1bOx", 0, DecodedKey::kDropped, "", 3},
    {"\x1b"
     "5",
     0, DecodedKey::kKey, "\x1b", 1},  // Esc, then "5"
    {"\x1b[Ax", 0, DecodedKey::kKey, ExtendedKey(scan::kUp), 3},
    {"\xc3", 0, DecodedKey::kWait, "", 0},  // half a character
    {"\xc3", 30, DecodedKey::kDropped, "", 1},
    {"\xc3"
     "a",
     0, DecodedKey::kDropped, "", 1},
    {"\xff", 0, DecodedKey::kDropped, "", 1},
    {"\xe2\x82\xac", 0, DecodedKey::kRefused, "", 3},  // the euro sign is not in the code page
    {"\xf0\x9f\x98\x80", 0, DecodedKey::kRefused, "", 4},
    {std::string(1, '\0'), 0, DecodedKey::kDropped, "", 1},
    // Overlong forms, surrogates and values above U+10FFFF are no characters.
    {"\xc1\x81", 0, DecodedKey::kDropped, "", 1},  // not "A"
    {"\xe0\x81\x81", 0, DecodedKey::kDropped, "", 1},
    {"\xf0\x80\x81\x81", 0, DecodedKey::kDropped, "", 1},
    {"\xed\xa0\x80", 0, DecodedKey::kDropped, "", 1},      // a surrogate
    {"\xf4\x90\x80\x80", 0, DecodedKey::kDropped, "", 1},  // above U+10FFFF
};

TEST(KeyDecoder, DecidesEscapeAndPartialInputByTheTimeSinceTheLastByte) {
  auto map = KeyMapFor(KeyFamily::kXterm);
  for (const TimedCase& c : kTimedCases) {
    DecodedKey decoded = DecodeKey(map, c.bytes, c.msSinceLastByte, 25);
    std::string label = c.bytes.substr(1) + " after " + std::to_string(c.msSinceLastByte);
    EXPECT_EQ(decoded.kind, c.kind) << label;
    EXPECT_EQ(decoded.key, c.key) << label;
    EXPECT_EQ(decoded.consumed, c.consumed) << label;
  }
}

TEST(KeyDecoder, TheLinuxConsoleKeepsItsOwnMeaningOfF11) {
  // xterm's F11 is the Linux console's Shift-F1; F11 is no key of the program.
  EXPECT_EQ(DecodeKey(KeyMapFor(KeyFamily::kXterm), "\x1b[23~", 0, 25).kind, DecodedKey::kDropped);
  EXPECT_EQ(DecodeKey(KeyMapFor(KeyFamily::kLinux), "\x1b[23~", 0, 25).key, X(scan::kShiftF1));
}

TEST(KeyDecoder, KnowsTheFamilyOfEachTerminalName) {
  const std::pair<const char*, KeyFamily> cases[] = {
      {"xterm-256color", KeyFamily::kXterm}, {"tmux-256color", KeyFamily::kXterm},
      {"mrxvt", KeyFamily::kXterm},          {"vt100", KeyFamily::kXterm},
      {"vt52", KeyFamily::kXterm},           {"linux", KeyFamily::kLinux},
      {"screen.linux", KeyFamily::kLinux},   {"rxvt-unicode-256color", KeyFamily::kRxvt},
      {"Eterm-256color", KeyFamily::kRxvt},  {"putty-256color", KeyFamily::kRxvt},
      {"vt220", KeyFamily::kRxvt},           {"vt320-nam", KeyFamily::kRxvt},
      {"screen.rxvt", KeyFamily::kRxvt},
  };
  for (const auto& [term, family] : cases) EXPECT_EQ(KeyFamilyOfTerm(term), family) << term;
}

TEST(KeyDecoder, SplitsAStreamIntoKeysAndWaitsOnlyForALoneEsc) {
  KeyDecoder decoder(KeyMapFor(KeyFamily::kXterm), 25);
  decoder.Feed("\x1b[A\xc3\xa4\x1b", 100);
  EXPECT_EQ(decoder.Next(100).key, X(scan::kUp));
  EXPECT_EQ(decoder.Next(100).key, "\x84");
  DecodedKey waiting = decoder.Next(110);
  EXPECT_EQ(waiting.kind, DecodedKey::kWait);
  EXPECT_DOUBLE_EQ(waiting.waitMs, 15);
  EXPECT_EQ(decoder.Next(125).key, "\x1b");
  EXPECT_TRUE(decoder.Empty());
}

TEST(KeyDecoder, PassesUnknownInputOnAsItsBytesWhenAsked) {
  KeyDecoder decoder(KeyMapFor(KeyFamily::kXterm), 25);
  decoder.PassUnknownInput();
  decoder.Feed("\x1b[99~\x1b[A\xff\x1b[1;", 100);
  EXPECT_EQ(decoder.Next(100).key, UnknownInput("\x1b[99~"));
  EXPECT_EQ(decoder.Next(100).key, X(scan::kUp));
  EXPECT_EQ(decoder.Next(100).key, UnknownInput("\xff"));
  EXPECT_EQ(decoder.Next(110).kind, DecodedKey::kWait);  // may still become a key
  DecodedKey broken = decoder.Next(125);
  EXPECT_EQ(broken.kind, DecodedKey::kKey);
  EXPECT_EQ(broken.key, UnknownInput("\x1b[1;"));
  EXPECT_TRUE(decoder.Empty());
}

TEST(KeyDecoder, ReadsEscDelayFromTheEnvironment) {
  EXPECT_EQ(EscDelayFromEnvironment(nullptr), 25);
  EXPECT_EQ(EscDelayFromEnvironment(""), 25);
  EXPECT_EQ(EscDelayFromEnvironment("100"), 100);
  EXPECT_EQ(EscDelayFromEnvironment("0"), 0);
  EXPECT_EQ(EscDelayFromEnvironment("fast"), 25);
}

}  // namespace
