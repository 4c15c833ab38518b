// The program's ends in a real terminal: the terminal is given back in every case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/headless.h"
#include "tests/terminal/tmux_session.h"

namespace fs = std::filesystem;

TEST(EndsInTerminal, TerminalIsRestoredAfterQuitAndAfterAFailure) {
  struct Case {
    bool unreadableCfg;
    const char* keys;  // sent once the menu shows
    const char* status;
    const char* lastWords;  // on the terminal's own screen after the end
  } cases[] = {{false, "Q", "rc=0", ""}, {true, "", "rc=74", "Einen Fehler hat's gegeben: Fehler"}};
  for (const Case& c : cases) {
    TempDir root;
    std::string prog = root / "PROG";
    fs::create_directory(prog);
    if (c.unreadableCfg) {
      // Found but not readable, also for root: reading memory at offset 0 fails.
      fs::create_symlink("/proc/self/mem", prog + "/davazad.cfg");
    } else {
      WriteFileBytes(prog + "/davazad.cfg", "F:\\\r\n");
    }
    std::string command = "cd " + ShellQuote(root.Path()) +
                          " && env TERM=tmux-256color LC_ALL=C.UTF-8 DAVAZAD_DRIVES=C=" + ShellQuote(root.Path()) +
                          " ZEP='C:\\PROG' " + ShellQuote(DAVAZAD_BINARY) + "; echo rc=$?; exec sleep 600";
    TmuxSession session(command);
    if (*c.keys) {
      ASSERT_TRUE(session.WaitForText("Files")) << session.Capture();
      session.SendText(c.keys);
    }
    ASSERT_TRUE(session.WaitForText(c.status)) << session.Capture();
    EXPECT_EQ(session.Format("#{alternate_on}"), "0");
    EXPECT_EQ(session.Format("#{cursor_flag}"), "1");  // the cursor is visible again
    if (*c.lastWords) {
      EXPECT_NE(session.Capture().find(c.lastWords), std::string::npos) << session.Capture();
    }
  }
}
