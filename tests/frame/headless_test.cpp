// The headless mode of the real binary.
#include <gtest/gtest.h>

#include "support/headless.h"

// Status 3 means that the keys ran out while the program still ran. An attribute row has 160
// characters, two hex digits for each of its 80 cells.
TEST(Headless, EmptyScriptEndsWithStatusThreeAndAFullDump) {
  HeadlessRun run = RunHeadless("");
  EXPECT_EQ(run.status, 3);
  ASSERT_EQ(run.dumps.size(), 1u);
  const ScreenDump& dump = run.Final();
  ASSERT_EQ(dump.rows.size(), 25u);
  ASSERT_EQ(dump.attributes.size(), 25u);
  for (const auto& row : dump.attributes) EXPECT_EQ(row.size(), 160u);
}

TEST(Headless, DumpFileFormat) {
  TempDir dir;
  std::string script = dir / "k";
  WriteFileBytes(script, "");
  std::string dumpPath = dir / "d";
  std::string command = "cd " + dir.Path() + " && " + std::string(DAVAZAD_BINARY) + " --keys " + script + " --dump " +
                        dumpPath + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 3);
  std::string text = ReadFileBytes(dumpPath);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 52u);
  // 25 rows of 80 glyphs (UTF-8: count the bytes that start a character).
  for (int i = 0; i < 25; ++i) {
    std::size_t glyphs = 0;
    for (unsigned char c : lines[i]) glyphs += (c & 0xC0) != 0x80;
    EXPECT_EQ(glyphs, 80u) << i;
  }
  EXPECT_EQ(lines[25], "--");
  for (int i = 26; i < 51; ++i) EXPECT_EQ(lines[i].size(), 160u);
  EXPECT_EQ(lines[51].substr(0, 2), "==");
  EXPECT_EQ(lines[51], "== tones=0 beeps=0");
}

TEST(Headless, BadTokenIsReportedWithItsPosition) {
  HeadlessRun run = RunHeadless("ab<Bogus>");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.standardError.find("unbekanntes Tastenwort <Bogus> in Zeile 1, Spalte 3"), std::string::npos)
      << run.standardError;
  EXPECT_TRUE(run.dumps.empty());
}

TEST(Headless, NoTerminalAndNoScriptIsRefused) {
  std::string command = std::string(DAVAZAD_BINARY) + " </dev/null >/dev/null 2>/dev/null";
  int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}
