#include "probo/file_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "dos/dos_drives.h"
#include "dos/dos_file.h"
#include "dos/dos_paths.h"
#include "dos/dos_records.h"
#include "dos/dos_world.h"
#include "dos/failure.h"
#include "support/headless.h"

namespace {

class FileListTest : public ::testing::Test {
 protected:
  DosWorld dos;  // the test's own DOS world
  void SetUp() override { ASSERT_FALSE(InitDriveMap(dos, ("D=" + dir.Path()).c_str()).has_value()); }
  void TearDown() override { DeleteWorkCopy(dos); }

  // Loads text as the list and returns the work copy's lines (text without padding) and marks.
  std::vector<std::string> Load(const std::string& text, std::int64_t* count = nullptr) {
    WriteFileBytes(dir / "file.bbs", text);
    const std::int64_t n = LoadWorkCopy(dos, kList);
    if (count) *count = n;
    RecordFile work;
    EXPECT_TRUE(work.Open(dos, WorkCopyFile(dos), kWorkRecordLength));
    EXPECT_EQ(work.WholeCount(), n);
    std::vector<std::string> lines;
    for (std::int64_t r = 1; r <= n; ++r) {
      const ListRecord record = ReadListRecord(work, r);
      EXPECT_EQ(record.text.size(), kListLineWidth);
      EXPECT_EQ(record.mark, mark::kNone);
      lines.push_back(ListLineOf(record.text));
    }
    return lines;
  }

  const std::string kList = "D:\\file.bbs";
  TempDir dir;
};

TEST_F(FileListTest, WorkCopyHoldsEveryLineAndAtLeastNineteenRecords) {
  std::int64_t n = 0;
  EXPECT_EQ(Load("", &n), std::vector<std::string>(19));
  std::string thirty;
  for (int i = 1; i <= 30; ++i) thirty += "F" + std::to_string(i) + ".ZIP Datei\r\n";
  const std::vector<std::string> lines = Load(thirty, &n);
  // One empty record follows the last line, so 30 lines make 31 records. Short lists are filled up
  // to 19.
  EXPECT_EQ(n, 31);
  EXPECT_EQ(lines[29], "F30.ZIP Datei");
  EXPECT_EQ(lines[30], "");
}

TEST_F(FileListTest, AWorkCopyOverALeftoverOneHoldsOnlyItsOwnList) {
  std::string thirty;
  for (int i = 1; i <= 30; ++i) thirty += "F" + std::to_string(i) + ".ZIP Datei\r\n";
  std::int64_t n = 0;
  Load(thirty);
  // A shorter list over a longer copy: Load finds exactly its own records.
  EXPECT_EQ(Load("A.ZIP Eins\r\n", &n)[0], "A.ZIP Eins");
  EXPECT_EQ(n, 19);
  // The end of a pass empties the copy; its file stays for the next one.
  Load(thirty);
  EmptyWorkCopy(dos);
  const std::optional<std::string> host = HostPath(dos, WorkCopyFile(dos));
  ASSERT_TRUE(host.has_value());
  ASSERT_TRUE(std::filesystem::exists(*host));
  EXPECT_EQ(std::filesystem::file_size(*host), 0u);
  EXPECT_EQ(Load("B.ZIP Zwei\r\n", &n)[0], "B.ZIP Zwei");
  EXPECT_EQ(n, 19);
}

TEST_F(FileListTest, ReadingRulesOfTheListText) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> first;
  };
  std::vector<Case> cases = {
      {"CR LF and CR end lines, last line without end",
       "A.ZIP a\r\nB.ZIP b\rC.ZIP c",
       {"A.ZIP a", "B.ZIP b", "C.ZIP c", ""}},
      {"a lone LF belongs to the line", "A.ZIP a\nx\r\n", {"A.ZIP a\nx", ""}},
      {"zero bytes are dropped", std::string("A.Z\0IP a\r\n", 10), {"A.ZIP a", ""}},
      {"Ctrl-Z ends the text",
       "A.ZIP a\r\n\x1a"
       "B.ZIP b\r\n",
       {"A.ZIP a", ""}},
      {"Ctrl-Z inside a line ends it", "A.ZIP a\r\nB.ZIP\x1a b\r\n", {"A.ZIP a", "B.ZIP", ""}},
      {"a last line of zero bytes is no line", std::string("A.ZIP a\r\n\0\0", 11), {"A.ZIP a", ""}},
      {"a line of zero bytes with an end is a line", std::string("\0\rA.ZIP a", 9), {"", "A.ZIP a", ""}},
      {"zero bytes beyond a block before the text",
       std::string(10000, '\0') + "A.ZIP a\r\nB.ZIP b",
       {"A.ZIP a", "B.ZIP b", ""}},
      {"a CR LF split between two reads of the list",
       std::string(131071, 'x') + "\r\nB.ZIP b",
       {std::string(160, 'x'), "B.ZIP b", ""}},
      {"zero bytes filling a read and a last line after them", std::string(131072, '\0') + "A.ZIP a", {"A.ZIP a", ""}},
      {"a line longer than a block is cut, the next follows",
       "A.ZIP " + std::string(200000, 'a') + "\r\nB.ZIP b\r\n",
       {"A.ZIP " + std::string(154, 'a'), "B.ZIP b", ""}},
  };
  // A Ctrl-Z deep in a long list ends it there too.
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "A.ZIP a\r\n";
  std::vector<std::string> manyLines(3000, "A.ZIP a");
  manyLines.push_back("");
  cases.push_back({"Ctrl-Z after thousands of lines",
                   many + "\x1a"
                          "B.ZIP b\r\n",
                   manyLines});
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Load(c.text);
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(lines.at(i), c.first[i]) << c.name;
  }
}

TEST_F(FileListTest, RewriteKeepsLeadingBlanksAndLongLinesAndDropsBlankLines) {
  const std::string longLine = "LONG.ZIP " + std::string(191, 'x');
  Load("A.ZIP eins\r\n      | weiter\r\n   \r\n\r\n" + longLine + "\r\n+ende\r\n");
  ASSERT_EQ(RewriteList(dos, kList, [](const ListRecord&) { return true; }), ListWrite::kWritten);
  EXPECT_EQ(ReadFileBytes(dir / "file.bbs"), "A.ZIP eins\r\n      | weiter\r\n" + longLine + "\r\n+ende\r\n");
}

TEST_F(FileListTest, RewriteKeepsOnlyWhatTheConditionAccepts) {
  Load("A.ZIP a\r\nB.ZIP b\r\n+b2\r\nC.ZIP c\r\n");
  RecordFile work;
  ASSERT_TRUE(work.Open(dos, WorkCopyFile(dos), kWorkRecordLength, DosFile::kReadWrite));
  for (std::int64_t r : {2, 3}) {
    ListRecord record = ReadListRecord(work, r);
    record.mark = mark::kMove;
    ASSERT_TRUE(WriteListRecord(work, r, record));
  }
  work.Close();
  ASSERT_EQ(RewriteList(dos, kList, [](const ListRecord& r) { return r.mark != mark::kMove; }), ListWrite::kWritten);
  EXPECT_EQ(ReadFileBytes(dir / "file.bbs"), "A.ZIP a\r\nC.ZIP c\r\n");
}

TEST_F(FileListTest, AppendCreatesTheListAndNeverGluesLines) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // none: no list
    std::string after;
  };
  const std::vector<Case> cases = {
      {"missing list is created", std::nullopt, "NEU.ZIP neu\r\n+zwei\r\n"},
      {"list with line ends", "A.ZIP a\r\n", "A.ZIP a\r\nNEU.ZIP neu\r\n+zwei\r\n"},
      {"last line without end", "A.ZIP a", "A.ZIP a\r\nNEU.ZIP neu\r\n+zwei\r\n"},
      {"trailing Ctrl-Z", "A.ZIP a\r\n\x1a", "A.ZIP a\r\nNEU.ZIP neu\r\n+zwei\r\n\x1a"},
      {"Ctrl-Z with bytes behind it", "A.ZIP a\r\n\x1a\r\nALT.ZIP x\r\n",
       "A.ZIP a\r\nNEU.ZIP neu\r\n+zwei\r\n\x1a\r\nALT.ZIP x\r\n"},
      {"Ctrl-Z inside the last line", "A.ZIP a\x1a\r\n", "A.ZIP a\r\nNEU.ZIP neu\r\n+zwei\r\n\x1a\r\n"},
      {"list that starts with Ctrl-Z",
       "\x1a"
       "ALT.ZIP x\r\n",
       "NEU.ZIP neu\r\n+zwei\r\n\x1a"
       "ALT.ZIP x\r\n"},
      {"last line ends in a lone LF", "A.ZIP a\n", "A.ZIP a\n\r\nNEU.ZIP neu\r\n+zwei\r\n"},
      {"zero bytes after the last line end", std::string("A.ZIP a\r\n\0\0", 11),
       std::string("A.ZIP a\r\n\0\0", 11) + "NEU.ZIP neu\r\n+zwei\r\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "file.bbs");
    if (c.before) WriteFileBytes(dir / "file.bbs", *c.before);
    ASSERT_TRUE(AppendListLines(dos, kList, {"NEU.ZIP neu   ", "+zwei", "    "})) << c.name;
    EXPECT_EQ(ReadFileBytes(dir / "file.bbs"), c.after) << c.name;
  }
}

// The lines of a list by the reading rules, as the view must show them.
std::vector<std::string> ReferenceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < text.size() && text[i] != '\x1a'; ++i) {
    if (text[i] == '\r') {
      lines.push_back(line.substr(0, kListLineWidth));
      line.clear();
      open = false;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] != '\0') {
      line += text[i];
      open = true;
    } else {
      open = true;
    }
  }
  if (open && line.find_first_not_of('\0') != std::string::npos) lines.push_back(line.substr(0, kListLineWidth));
  return lines;
}

TEST_F(FileListTest, TheViewFindsEveryLineInAnyOrder) {
  // Lines of every length, lone LFs, zero bytes and bare CRs over many blocks of
  // the index, with line ends split across the places where it reads on.
  std::string text;
  const std::vector<std::size_t> splits = {16384, 131072, 147456, 262144};
  for (int i = 0; text.size() < 300000; ++i) {
    std::string line =
        "F" + std::to_string(i) + ".ZIP " + std::string(static_cast<std::size_t>(i * 37 % 190), 'a' + i % 26);
    if (i % 11 == 0) line = "";
    if (i % 13 == 0) line += std::string("\0x\ny", 4);
    for (std::size_t split : splits)
      if (text.size() < split && text.size() + line.size() + 2 > split) line.resize(split - 1 - text.size(), 'z');
    text += line + (i % 5 == 0 ? "\r" : "\r\n");
  }
  text += "LAST.ZIP ohne Ende";
  WriteFileBytes(dir / "file.bbs", text);
  const std::vector<std::string> expected = ReferenceLines(text);
  const std::int64_t n = static_cast<std::int64_t>(expected.size());
  auto shown = [&](std::int64_t r) {
    const std::string line = r <= n ? expected[static_cast<std::size_t>(r - 1)] : "";
    return line + std::string(kListLineWidth - line.size(), ' ');
  };
  ListLines list = ReadListLines(dos, kList);
  EXPECT_EQ(RecordOf(list, 3).text, shown(3));  // before the index is whole
  ASSERT_EQ(RecordCount(list), n + 1);
  MarkOf(list, n) = mark::kDelete;
  std::vector<std::int64_t> order;
  for (std::int64_t r = n + 1; r >= 1; --r) order.push_back(r);
  for (std::int64_t k = 0; k <= n; ++k) order.push_back(k * 7919 % (n + 1) + 1);
  for (std::int64_t r : order) ASSERT_EQ(RecordOf(list, r).text, shown(r)) << "record " << r;
  EXPECT_EQ(RecordOf(list, n).mark, mark::kDelete);
  EXPECT_EQ(RecordOf(list, n - 1).mark, mark::kNone);
  EXPECT_EQ(ListLineOf(RecordOf(list, n).text), "LAST.ZIP ohne Ende");
}

TEST(FileLines, FileLinesNamesAndSafeNames) {
  EXPECT_TRUE(IsFileLine("SPIEL.ZIP Ein Spiel"));
  EXPECT_FALSE(IsFileLine(" fortsetzung"));
  EXPECT_FALSE(IsFileLine("+fortsetzung"));
  EXPECT_FALSE(IsFileLine("+"));
  EXPECT_EQ(FileNameOf("SPIEL.ZIP Ein Spiel"), "SPIEL.ZIP");
  EXPECT_EQ(FileNameOf("NAME"), "NAME");
  for (const char* name : {"SPIEL.ZIP", "a"}) EXPECT_TRUE(IsListFileName(name)) << name;
  // A list name must stand for one file in the area's folder, so separators, drive letters,
  // wildcards and the dot names are turned down.
  for (const char* name : {"", ".", "..", "..\\X.ZIP", "A/B", "C:X", "*.*", "A?.ZIP"})
    EXPECT_FALSE(IsListFileName(name)) << name;
}

}  // namespace

namespace {

class ListRewriteTest : public FileListTest {
 protected:
  // Loads before as the list and marks record n with markByte.
  void LoadAndMark(const std::string& before, std::int64_t n, char markByte) {
    Load(before);
    RecordFile work;
    ASSERT_TRUE(work.Open(dos, WorkCopyFile(dos), kWorkRecordLength, DosFile::kReadWrite));
    ListRecord record = ReadListRecord(work, n);
    record.mark = markByte;
    ASSERT_TRUE(WriteListRecord(work, n, record));
  }
  ListWrite DropDeleted() {
    return RewriteList(dos, kList, [](const ListRecord& r) { return r.mark != mark::kDelete; });
  }
};

TEST_F(ListRewriteTest, EveryOtherLineIsWrittenBackByteForByte) {
  const std::string longLine = "LANG.ZIP " + std::string(200, 'x') + "\r\n";
  std::string linuxLines;  // line feeds only: one line of the list, longer than 160
  for (int i = 0; i < 20; ++i) linuxLines += "L" + std::to_string(i) + ".ZIP Linux\n";
  struct Case {
    const char* name;
    std::string after;  // the list behind the line that is deleted
  };
  const std::vector<Case> cases = {
      {"a line longer than 160", longLine + "B.ZIP b\r\n"},
      {"text behind a Ctrl-Z",
       "B.ZIP b\r\n\x1a"
       "ALT.ZIP versteckt\r\n"},
      {"Linux line ends", linuxLines},
      {"zero bytes, a lone CR, no last line end", std::string("B.Z\0IP b\rC.ZIP c\r\n\0\0D.ZIP d", 27)},
  };
  for (const Case& c : cases) {
    LoadAndMark("WEG.ZIP weg\r\n" + c.after, 1, mark::kDelete);
    ASSERT_EQ(DropDeleted(), ListWrite::kWritten) << c.name;
    EXPECT_EQ(ReadFileBytes(dir / "file.bbs"), c.after) << c.name;
  }
}

TEST_F(ListRewriteTest, ALoneCrBeforeALineFeedKeepsAnEmptyLineBetween) {
  // Without the line between them, the lone CR would take the line feed that
  // starts the next line, and that line would lose it: an empty line stays
  // instead, the blank one as it was where there is one.
  struct Case {
    const char* name;
    std::string before;
    std::int64_t deleted;  // the record of the line marked for deletion, 0 for none
    std::string after;
  };
  const std::vector<Case> cases = {
      {"a blank line between", "SPIEL.ZIP x\r\r\n\nL.ARJ y\r\n", 0, "SPIEL.ZIP x\r\r\n\nL.ARJ y\r\n"},
      {"blanks between", "SPIEL.ZIP x\r   \r\n\nL.ARJ y\r\n", 0, "SPIEL.ZIP x\r   \r\n\nL.ARJ y\r\n"},
      {"a deleted line between", "A.ZIP a\rWEG.ZIP weg\r\n\nB.ZIP b\r\n", 2, "A.ZIP a\r\r\n\nB.ZIP b\r\n"},
      {"a deleted and a blank line", "A.ZIP a\rWEG.ZIP weg\r\n  \r\n\nB.ZIP b\r\n", 2, "A.ZIP a\r  \r\n\nB.ZIP b\r\n"},
      {"no line feed after", "A.ZIP a\rWEG.ZIP weg\r\nB.ZIP b\r\n", 2, "A.ZIP a\rB.ZIP b\r\n"},
  };
  for (const Case& c : cases) {
    if (c.deleted)
      LoadAndMark(c.before, c.deleted, mark::kDelete);
    else
      Load(c.before);
    ASSERT_EQ(DropDeleted(), ListWrite::kWritten) << c.name;
    EXPECT_EQ(ReadFileBytes(dir / "file.bbs"), c.after) << c.name;
    // The lines read back as they were read before, but for the deleted one.
    std::vector<std::string> before = Load(c.before), after = Load(c.after);
    std::erase(before, "");
    std::erase(after, "");
    if (c.deleted) before.erase(before.begin() + c.deleted - 1);
    EXPECT_EQ(after, before) << c.name;
  }
}

TEST_F(ListRewriteTest, AListWithASecondNameIsLeftAlone) {
  LoadAndMark("WEG.ZIP weg\r\nB.ZIP b\r\n", 1, mark::kDelete);
  std::filesystem::create_hard_link(dir / "file.bbs", dir / "zweiter.bbs");
  EXPECT_EQ(DropDeleted(), ListWrite::kLinked);
  EXPECT_EQ(CheckListReplaceable(dos, kList), ListWrite::kLinked);
  EXPECT_FALSE(WithFailureExpected(dos, [&] { return AppendListLines(dos, kList, {"NEU.ZIP neu"}); }));
  EXPECT_EQ(ReadFileBytes(dir / "file.bbs"), "WEG.ZIP weg\r\nB.ZIP b\r\n");
  EXPECT_EQ(std::filesystem::hard_link_count(dir / "file.bbs"), 2u);
}

TEST_F(ListRewriteTest, ALineAnotherProgramAddedMeanwhileStays) {
  LoadAndMark("WEG.ZIP weg\r\nB.ZIP b\r\n", 1, mark::kDelete);
  // Written after loading, so the work copy knows nothing of the third line. The known lines still
  // match, and what follows them is kept.
  WriteFileBytes(dir / "file.bbs", "WEG.ZIP weg\r\nB.ZIP b\r\nNEU.ZIP neu\r\n");
  ASSERT_EQ(DropDeleted(), ListWrite::kWritten);
  EXPECT_EQ(ReadFileBytes(dir / "file.bbs"), "B.ZIP b\r\nNEU.ZIP neu\r\n");
}

TEST_F(ListRewriteTest, AListThatCannotBeWrittenAsItWasIsLeftAlone) {
  struct Case {
    const char* name;
    std::string loaded;
    std::string now;  // the list when it is rewritten
    ListWrite result;
  };
  const std::vector<Case> cases = {
      {"a line changed since loading", "WEG.ZIP weg\r\nB.ZIP b\r\n", "WEG.ZIP weg\r\nB.ZIP anders\r\n",
       ListWrite::kChanged},
      {"a line gone since loading", "WEG.ZIP weg\r\nB.ZIP b\r\n", "WEG.ZIP weg\r\n", ListWrite::kChanged},
  };
  for (const Case& c : cases) {
    LoadAndMark(c.loaded, 1, mark::kDelete);
    const std::string now = c.now.empty() ? c.loaded : c.now;
    WriteFileBytes(dir / "file.bbs", now);
    EXPECT_EQ(DropDeleted(), c.result) << c.name;
    EXPECT_EQ(ReadFileBytes(dir / "file.bbs"), now) << c.name;
  }
}

}  // namespace
