// The journal of operations through the real binary: a journal that cannot be
// written stops every operation before its first change, with a notice in the
// menu and a failure line in a command; the journal a killed run left is
// finished or undone by the next start of the menu or of any command.
#include <gtest/gtest.h>

#include <filesystem>

#include "dos/run_journal.h"
#include "support/test_board.h"
#include "tests/probo/board_files.h"

namespace fs = std::filesystem;

namespace {

// Spiele in C:\DL with SPIEL.ZIP and ANDERE.ZIP listed; a carrier C:\CD with NEU.TXT.
struct Board {
  TestBoard board;
  std::string list = board.pb + "/SPIELE.BBS";
  Board() {
    fs::create_directories(board.root / "DL");
    fs::create_directories(board.root / "CD");
    WriteAreaTable(board.pb + "/filecfg.pro", {{"Spiele", "C:\\PB\\SPIELE.BBS", "C:\\DL"}});
    WriteFileBytes(list, "SPIEL.ZIP Ein Spiel\r\nANDERE.ZIP Anderes\r\n");
    WriteFileBytes(board.root / "DL/SPIEL.ZIP", "spiel");
    WriteFileBytes(board.root / "DL/ANDERE.ZIP", "andere");
    WriteFileBytes(board.root / "CD/NEU.TXT", "neu");
  }
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(board.root.Path()))
      if (entry.is_regular_file() && entry.path().filename() != "davazad.lck")
        files[entry.path()] = ReadFileBytes(entry.path());
    return files;
  }
};

TEST(OperationJournal, AJournalThatCannotBeWrittenStopsEveryOperationBeforeItsFirstChange) {
  Board b;
  // Something that is no file has the journal's name.
  fs::create_directory(b.board.prog + "/" + kJournalName);
  const auto before = b.Files();

  // The start says it cannot read the journal; the pass cannot even make its
  // work copy (its folder is noted in the journal first) and ends the program
  // with that cause, before anything is changed.
  HeadlessRun run = RunHeadless("fb<Return><Del><Return><dump>x<Esc>Q", b.board.Options());
  EXPECT_EQ(run.status, 74) << run.standardError;
  EXPECT_NE(
      run.standardError.find(b.board.prog + "/" + kJournalName + " kann nicht gelesen werden: ist ein Verzeichnis"),
      std::string::npos)
      << run.standardError;
  EXPECT_NE(run.standardError.find("das Journal " + b.board.prog + "/" + kJournalName +
                                   " läßt sich nicht schreiben: ist ein Verzeichnis"),
            std::string::npos)
      << run.standardError;
  fs::remove(b.board.prog + "/davazad.err");

  // The import's write test of the download folder needs a note already.
  run = RunHeadless("", b.board.Options({"import", "--description", "Neu", "1", "C:\\CD\\NEU.TXT"}));
  EXPECT_EQ(run.status, 74) << run.standardError;
  EXPECT_NE(run.standardError.find("das Journal " + b.board.prog + "/" + kJournalName +
                                   " läßt sich nicht schreiben: ist ein Verzeichnis"),
            std::string::npos)
      << run.standardError;

  run = RunHeadless("", b.board.Options({"delete", "1", "SPIEL.ZIP"}));
  EXPECT_EQ(run.status, 74) << run.standardError;
  EXPECT_NE(run.standardError.find("das Journal " + b.board.prog + "/" + kJournalName + " läßt sich nicht schreiben"),
            std::string::npos)
      << run.standardError;
  EXPECT_EQ(b.Files(), before);
}

TEST(OperationJournal, AJournalOfAnotherKindIsLeftAsItIsAndNothingIsChanged) {
  // A newer program's journal: what it says is not known, so nothing is done
  // that it might have to name, and it stays for that program.
  Board b;
  const std::string journal = b.board.prog + "/" + kJournalName;
  WriteFileBytes(journal, "davazad-journal 2\nunbekannt *00000000\n");
  const auto before = b.Files();
  const HeadlessRun run = RunHeadless("", b.board.Options({"delete", "1", "SPIEL.ZIP"}));
  EXPECT_EQ(run.status, 74) << run.standardError;
  EXPECT_NE(run.standardError.find(journal + " kann nicht gelesen werden: es ist keins, das dieses Programm kennt"),
            std::string::npos)
      << run.standardError;
  EXPECT_EQ(b.Files(), before);
}

TEST(OperationJournal, AnyStartFinishesOrUndoesWhatAKilledRunLeft) {
  // A delete of SPIEL.ZIP held back, its list not yet written; an import of
  // NEU.TXT whose copy was placed, its entry not yet written. The next start,
  // of the menu or of a command, gives SPIEL.ZIP back and takes the copy away.
  for (const std::vector<std::string>& start : {std::vector<std::string>{}, std::vector<std::string>{"check"}}) {
    Board b;
    const std::string held = b.board.root / "DL/.davazad-held-999999999-AAAAAA";
    fs::rename(b.board.root / "DL/SPIEL.ZIP", held);
    const std::string copy = b.board.root / "DL/NEU.TXT";
    fs::copy_file(b.board.root / "CD/NEU.TXT", copy);
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    WriteFileBytes(b.board.prog + "/" + kJournalName,
                   JournalText({RunRecord({999999999, "boot"}),
                                {"begin", {"1", "delete"}},
                                {"hold", {"1", b.board.root / "DL/SPIEL.ZIP", held, b.list, "SPIEL.ZIP Ein Spiel"}},
                                {"begin", {"2", "import"}},
                                {"import",
                                 {"2", b.board.root / "CD/NEU.TXT", copy, std::to_string(st.st_dev),
                                  std::to_string(st.st_ino), b.list, "NEU.TXT Neu\r\n", "0"}}}));
    const HeadlessRun run = RunHeadless("", b.board.Options(start));
    EXPECT_EQ(run.status, start.empty() ? 3 : 0) << run.standardError << run.standardOutput;
    EXPECT_EQ(ReadFileBytes(b.board.root / "DL/SPIEL.ZIP"), "spiel");
    EXPECT_FALSE(fs::exists(held));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(ReadFileBytes(b.list), "SPIEL.ZIP Ein Spiel\r\nANDERE.ZIP Anderes\r\n");
    EXPECT_FALSE(fs::exists(b.board.prog + "/" + kJournalName));
  }
}

}  // namespace
