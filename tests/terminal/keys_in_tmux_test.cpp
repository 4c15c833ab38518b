// Every key of the program, typed into the key test running in a real terminal.
#include <gtest/gtest.h>

#include "dos/cp437.h"
#include "frame/key_test.h"
#include "terminal/dos_keys.h"
#include "tests/terminal/tmux_session.h"

namespace {

// X builds the expected line from a scan code, K from the key's bytes as they stand.
std::string X(int scanCode) { return DescribeKey(ExtendedKey(scanCode)); }
std::string K(const std::string& key) { return DescribeKey(key); }

struct TypedKey {
  std::string tmuxName;  // as send-keys names it
  std::string shown;     // the line the key test shows
};

std::vector<TypedKey> AllKeys() {
  std::vector<TypedKey> keys = {
      {"Up", X(scan::kUp)},
      {"Down", X(scan::kDown)},
      {"Left", X(scan::kLeft)},
      {"Right", X(scan::kRight)},
      {"Home", X(scan::kHome)},
      {"End", X(scan::kEnd)},
      {"PPage", X(scan::kPgUp)},
      {"NPage", X(scan::kPgDn)},
      {"IC", X(scan::kIns)},
      {"DC", X(scan::kDel)},
      {"C-Left", X(scan::kCtrlLeft)},
      {"C-Right", X(scan::kCtrlRight)},
      {"C-Home", X(scan::kCtrlHome)},
      {"C-End", X(scan::kCtrlEnd)},
      {"M-z", X(scan::kAltZ)},
      {"M-a", X(30)},
      {"M-Q", X(16)},
      {"Tab", K("\t")},
      {"BSpace", K("\b")},
      {"C-h", K("\b")},
      {"Enter", K("\r")},
      {"C-j", K("\r")},
      {"Escape", K("\x1b")},
      {"a", K("a")},
  };
  static const char* names[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
  for (int k = 0; k < 10; ++k) {
    keys.push_back({names[k], X(scan::kF1 + k)});
    keys.push_back({std::string("S-") + names[k], X(scan::kShiftF1 + k)});
  }
  return keys;
}

// These 21 rows are fewer than the 44 keys of AllKeys, so the test wraps: key 22 is expected on
// row 3 again.
constexpr int kFirstKeyRow = 3;
constexpr int kLastKeyRow = 23;

class KeysInTerminal : public testing::TestWithParam<const char*> {};

TEST_P(KeysInTerminal, EveryKeyArrivesWithItsDosValue) {
  TmuxSession session(KeyTestCommand(GetParam()));
  ASSERT_TRUE(session.WaitForText("Tastentest"));
  std::vector<TypedKey> keys = AllKeys();
  // Typed characters: an umlaut becomes its code-page byte; a character the code
  // page lacks gives no key, so the "x" after it lands on the next row.
  int row = kFirstKeyRow;
  auto expectNext = [&](const std::string& shown, const std::string& what) {
    if (row > kLastKeyRow) row = kFirstKeyRow;
    bool arrived = TmuxSession::WaitUntil([&] {
      return session.Row(row) == "  " + cp437::ToUtf8(shown) && (row == kLastKeyRow || session.Row(row + 1).empty());
    });
    EXPECT_TRUE(arrived) << GetParam() << ": " << what << " should show " << shown << ", row " << row << " shows "
                         << session.Row(row);
    ++row;
  };
  for (const TypedKey& key : keys) {
    session.SendKeys(key.tmuxName);
    expectNext(key.shown, key.tmuxName);
  }
  session.SendText("ä");
  expectNext(K("\x84"), "ä");
  session.SendText("€x");
  expectNext(K("x"), "€x");
  session.SendKeys("Escape");
  expectNext(K("\x1b"), "Escape");
  session.SendKeys("Escape");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);
}

TEST(KeysInTerminal, RxvtShiftF8AndF9ArriveAndUnknownSequencesShowTheirBytes) {
  // tmux runs the program as an rxvt-unicode: these are the bytes rxvt sends.
  TmuxSession session(KeyTestCommand("rxvt-unicode-256color"));
  ASSERT_TRUE(session.WaitForText("Tastentest"));
  // ESC [ 23 ~ is Shift-F1 for an rxvt, though other terminals send it for F11. The lone Escape
  // has to stay last, because the Escape sent after the loop is then the second in a row and ends
  // the program.
  const std::pair<std::string, std::string> typed[] = {
      {"\x1b[32~", X(scan::kShiftF8)},
      {"\x1b[33~", X(scan::kShiftF9)},
      {"\x1b[99~", "unbekannt: 1b 5b 39 39 7e  (ESC [ 9 9 ~)"},
      {"\x1b[23~", X(scan::kShiftF1)},
      {"\x1b", K("\x1b")},
  };
  int row = kFirstKeyRow;
  for (const auto& [bytes, shown] : typed) {
    session.SendBytes(bytes);
    // The message leaves out the leading ESC, so that printing it does not send a control sequence
    // to the terminal.
    EXPECT_TRUE(session.WaitForRow(row, "  " + cp437::ToUtf8(shown)))
        << bytes.substr(1) << " should show " << shown << ", row " << row << " shows " << session.Row(row);
    ++row;
  }
  session.SendKeys("Escape");
  ASSERT_TRUE(session.WaitForExit());
  EXPECT_EQ(session.ExitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysInTerminal,
                         testing::Values("tmux-256color", "screen-256color", "xterm-256color"), [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
