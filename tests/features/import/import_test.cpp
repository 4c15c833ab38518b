// The import from a data carrier, run on the real binary headless against a
// board in a temporary folder, with archives made by the real archivers here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "support/headless.h"
#include "support/scratch_mount.h"
#include "tests/features/import/import_board.h"
#include "tests/probo/board_files.h"
#include "tools/fixture/run_tool.h"

namespace fs = std::filesystem;
using fixture::RunTool;
using fixture::ToolRun;

using namespace import_board;

TEST(Import, ArchiveDescriptionIsListedAndTheBoxInfoPacked) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.ending);
    Board board;
    const std::string name = "SPIEL." + kind.ending;
    MakeArchive(board.cd + "/" + name, kind,
                {{"FILE_ID.DIZ", "Ein Spiel\r\nmit drei\r\n Zeilen\r\n"}, {"SPIEL.EXE", "MZ"}});
    // File, area 1, date J, keep the source, pack the box info.
    HeadlessRun run = RunHeadless(kToImport + "<Return><Return><dump>J<dump>N<dump>J" + kLeave, board.Options());
    ASSERT_EQ(run.status, 0) << run.standardError;
    ASSERT_GE(run.dumps.size(), 3u);
    EXPECT_TRUE(Shows(run.dumps[0], "Soll File-Datum"));
    EXPECT_TRUE(Shows(run.dumps[0], "auf heutiges Datum setzen ?"));
    EXPECT_TRUE(Shows(run.dumps[1], "Ursprungs-File löschen ?"));
    EXPECT_TRUE(Shows(run.dumps[2], "Soll ich die Box-Info"));
    EXPECT_TRUE(Shows(run.dumps[2], "dazupacken ?"));
    EXPECT_FALSE(AnyShows(run, "F10-Speichern"));

    EXPECT_EQ(board.List(), "SPIEL." + kind.ending + " Ein Spiel\r\n+mit drei\r\n+ Zeilen\r\n");
    const std::string copy = board.c + "/DL/ZIEL/" + name;
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(board.cd + "/" + name));
    EXPECT_NE(Listing(copy, kind).find("boxinfo.txt"), std::string::npos) << Listing(copy, kind);
    EXPECT_EQ(Listing(board.cd + "/" + name, kind).find("boxinfo.txt"), std::string::npos);
    // The extracted description files do not outlive the pass.
    EXPECT_FALSE(fs::exists(board.c + "/PROG/FILE_ID.DIZ"));
    EXPECT_FALSE(fs::exists(board.c + "/PROG/file_id.diz"));
  }
}

TEST(Import, DescriptionFileChoiceAndLength) {
  // Seven lines, so that the last one shows below the date question's box.
  const std::string sixLines = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";
  const std::string sixListed = "SPIEL.ZIP 1\r\n+2\r\n+3\r\n+4\r\n+5\r\n+6\r\n";
  std::string longLine(50, 'x');
  std::string thirtyFive;
  for (int i = 1; i <= 35; ++i) thirtyFive += "Zeile " + std::to_string(i) + "\r\n";
  std::string expectedThirty = "SPIEL.ZIP Zeile 1\r\n";
  for (int i = 2; i <= 30; ++i) expectedThirty += "+Zeile " + std::to_string(i) + "\r\n";
  struct Case {
    std::string label;
    std::vector<std::pair<std::string, std::string>> members;
    std::string list;
  } cases[] = {
      {"both files", {{"DESC.SDI", "Aus desc\r\n"}, {"FILE_ID.DIZ", "Aus diz\r\n"}}, "SPIEL.ZIP Aus diz\r\n"},
      {"desc.sdi alone", {{"desc.sdi", "Aus desc\r\n"}}, "SPIEL.ZIP Aus desc\r\n"},
      {"long line", {{"FILE_ID.DIZ", sixLines + longLine + "\r\n"}}, sixListed + "+" + longLine + "\r\n"},
      {"thirty-five lines", {{"FILE_ID.DIZ", thirtyFive}}, expectedThirty},
      {"line feeds only", {{"FILE_ID.DIZ", "eins\nzwei\n"}}, "SPIEL.ZIP eins\r\n+zwei\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Board board;
    MakeArchive(board.cd + "/SPIEL.ZIP", kKinds[0], c.members);
    HeadlessRun run = RunHeadless(kToImport + "<Return><Return><dump>NNN" + kLeave, board.Options());
    ASSERT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(board.List(), c.list);
    // Shown in the window while the copy runs, cut to 40 characters.
    if (c.label == "long line") {
      EXPECT_EQ(run.dumps[0].Text(18, 19, 41), std::string(40, 'x') + "│");
      EXPECT_EQ(run.dumps[0].Attribute(18, 19), 0x70);  // black on light grey
    }
  }
}

TEST(Import, HugeDescriptionGivesItsFirstLinesCutToTheListWidth) {
  // 29 short lines, then a line of 120 MB that compresses to almost nothing.
  std::string huge;
  for (int i = 1; i <= 29; ++i) huge += "Zeile " + std::to_string(i) + "\r\n";
  huge += "Lang" + std::string(120 << 20, 'x');
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.ending);
    Board board;
    const std::string name = "BOMBE." + kind.ending;
    MakeArchive(board.cd + "/" + name, kind, {{"FILE_ID.DIZ", huge}});
    ASSERT_LT(fs::file_size(board.cd + "/" + name), 1u << 20);
    HeadlessRun run = RunHeadless(kToImport + "<Return><Return>NNN" + kLeave, board.Options());
    ASSERT_EQ(run.status, 0) << run.standardError;
    std::string expected = name + " Zeile 1\r\n";
    for (int i = 2; i <= 29; ++i) expected += "+Zeile " + std::to_string(i) + "\r\n";
    // The "+" line holds the 160 characters a list line carries, the "+" among them.
    expected += "+Lang" + std::string(155, 'x') + "\r\n";
    EXPECT_EQ(board.List(), expected);
    EXPECT_FALSE(fs::exists(board.c + "/PROG/FILE_ID.DIZ"));
    EXPECT_FALSE(fs::exists(board.c + "/PROG/file_id.diz"));
  }
}

TEST(Import, TypedDescription) {
  struct Case {
    std::string file;  // made as a plain file, or as a ZIP without description
    std::string typed;
    std::string list;
    bool boxInfoAsked;
  } cases[] = {
      {"TOOL.ZIP", "Tool for X<Return><Return><Return><Return>version 2", "TOOL.ZIP Tool for X\r\n+version 2\r\n",
       true},
      {"README.TXT", "Lies mich<Return>  eingerückt", "README.TXT Lies mich\r\n+  eingerückt\r\n", false},
      {"LEER.TXT", "<Return>zweite", "LEER.TXT \r\n+zweite\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Board board;
    if (c.file.ends_with(".ZIP"))
      MakeArchive(board.cd + "/" + c.file, kKinds[0], {{"TOOL.EXE", "MZ"}});
    else
      WriteFileBytes(board.cd + "/" + c.file, "Text\r\n");
    const std::string before = ReadFileBytes(board.cd + "/" + c.file);
    // Date N, keep the source, box info (when asked) N.
    HeadlessRun run = RunHeadless(
        kToImport + "<Return><Return><dump>" + c.typed + "<F10>NN" + (c.boxInfoAsked ? "<dump>N" : "") + kLeave,
        board.Options());
    ASSERT_EQ(run.status, 0) << run.standardError;
    EXPECT_TRUE(Shows(run.dumps[0], " Eingabe Filebeschreibung: " + c.file));
    EXPECT_TRUE(Shows(run.dumps[0], "F10-Speichern"));
    EXPECT_EQ(run.dumps[0].Attribute(10, 19), 0x30);  // the window's header: black on cyan
    // The list holds CP437 bytes.
    std::string list = c.list;
    if (auto at = list.find("ü"); at != std::string::npos) list.replace(at, 2, "\x81");
    EXPECT_EQ(board.List(), list);
    EXPECT_EQ(ReadFileBytes(board.c + "/DL/ZIEL/" + c.file), before);
    EXPECT_EQ(AnyShows(run, "Soll ich die Box-Info"), c.boxInfoAsked);
    EXPECT_EQ(Listing(board.c + "/DL/ZIEL/" + c.file, kKinds[0]).find("BOXINFO.TXT"), std::string::npos);
  }
}

TEST(Import, SourceDeletedOnJ) {
  Board board;
  WriteFileBytes(board.cd + "/NEU.TXT", "neu\r\n");
  HeadlessRun run = RunHeadless(kToImport + "<Return><Return>Neu<F10>NJ" + kLeave, board.Options());
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_FALSE(fs::exists(board.cd + "/NEU.TXT"));
  EXPECT_EQ(ReadFileBytes(board.c + "/DL/ZIEL/NEU.TXT"), "neu\r\n");
  EXPECT_EQ(board.List(), "NEU.TXT Neu\r\n");
}

TEST(Import, FileAlreadyInTheAreaChangesNothing) {
  Board board;
  WriteFileBytes(board.cd + "/DA.TXT", "neu\r\n");
  WriteFileBytes(board.c + "/DL/ZIEL/DA.TXT", "alt\r\n");
  WriteFileBytes(board.c + "/PB/ZIEL.BBS", "DA.TXT Alt\r\n");
  HeadlessRun run = RunHeadless(kToImport + "<Return><Return>Neu<F10><dump><Return><dump>" + kLeave, board.Options());
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(Shows(run.dumps[0], "File: DA.TXT"));
  EXPECT_TRUE(Shows(run.dumps[0], "befindet bereits in"));
  EXPECT_TRUE(Shows(run.dumps[0], "C:\\DL\\ZIEL"));
  EXPECT_FALSE(AnyShows(run, "Ursprungs-File"));
  EXPECT_EQ(ReadFileBytes(board.c + "/DL/ZIEL/DA.TXT"), "alt\r\n");
  EXPECT_EQ(board.List(), "DA.TXT Alt\r\n");
  // The pass ends in the browser.
  EXPECT_TRUE(Shows(run.dumps[1], "Laufwerk F:\\"));
}

TEST(Import, UnwritableDownloadDirectoryGivesTheCdNotice) {
  struct Case {
    std::string label;
    std::string download;
    bool readOnly;
  } cases[] = {
      {"missing directory", "C:\\FEHLT", false},
      {"read-only directory", "C:\\NURLESEN", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Board board(c.download);
    if (c.readOnly) {
      fs::create_directories(board.c + "/NURLESEN");
      fs::permissions(board.c + "/NURLESEN", fs::perms::owner_read | fs::perms::owner_exec);
    }
    WriteFileBytes(board.cd + "/A.TXT", "a\r\n");
    // Area 3; after the notice the area list again, Esc ends the import.
    HeadlessRun run =
        RunHeadless(kToImport + "<Return><Down><Down><Return><dump><Return><dump><Esc>Q", board.Options());
    ASSERT_EQ(run.status, 0) << run.standardError;
    EXPECT_TRUE(Shows(run.dumps[0], "Scheint wohl ein CD-Laufwerk zu sein"));
    EXPECT_TRUE(Shows(run.dumps[1], "Ziel-Areas"));
    EXPECT_EQ(board.List("DRITTE.BBS"), "(none)");
    if (c.readOnly) fs::permissions(board.c + "/NURLESEN", fs::perms::owner_all);
  }
}

TEST(Import, AnAreaWhosePathsCannotBeRightIsRefusedBeforeTheCopy) {
  for (const char* download : {"", "Q:\\DL", "C:\\DL\\*", "\\\\DAVAZAD\\"}) {
    SCOPED_TRACE(download);
    Board board(download);
    WriteFileBytes(board.cd + "/A.TXT", "a\r\n");
    HeadlessRun run =
        RunHeadless(kToImport + "<Return><Down><Down><Return><dump><Return><dump><Esc>Q", board.Options());
    ASSERT_EQ(run.status, 0) << run.standardError;
    EXPECT_TRUE(Shows(run.dumps[0], "Da stimmt was nicht mit dem"));
    EXPECT_TRUE(Shows(run.dumps[1], "Ziel-Areas"));
    EXPECT_EQ(board.List("DRITTE.BBS"), "(none)");
    EXPECT_FALSE(fs::exists(board.c + "/A.TXT"));
  }
}

TEST(Import, WriteTestLeavesAnExistingTestFileAlone) {
  Board board;
  WriteFileBytes(board.c + "/DL/ZIEL/t.sik", "wertvoll");
  WriteFileBytes(board.cd + "/A.TXT", "a\r\n");
  HeadlessRun run = RunHeadless(kToImport + "<Return><Return>A<F10>NN" + kLeave, board.Options());
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(ReadFileBytes(board.c + "/DL/ZIEL/t.sik"), "wertvoll");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(board.c + "/DL/ZIEL")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "t.sik"}));
}

TEST(Import, EscInTheDescriptionKeepsTheFileForAnotherArea) {
  Board board;
  WriteFileBytes(board.cd + "/A.TXT", "a\r\n");
  // Area 1, Esc in the form: the area list again; area 2 takes the same file.
  HeadlessRun run =
      RunHeadless(kToImport + "<Return><Return>weg<Esc><dump><Down><Return>Zweiter<F10>NN" + kLeave, board.Options());
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(Shows(run.dumps[0], "Ziel-Areas"));
  EXPECT_EQ(run.dumps[0].Attribute(5, 6), 0x3E);  // the title row: yellow on cyan
  EXPECT_EQ(board.List(), "(none)");
  EXPECT_FALSE(fs::exists(board.c + "/DL/ZIEL/A.TXT"));
  EXPECT_EQ(board.List("ZWEI.BBS"), "A.TXT Zweiter\r\n");
  EXPECT_TRUE(fs::exists(board.c + "/DL/ZWEI/A.TXT"));
}

TEST(Import, TabInTheDescriptionDropsTheFile) {
  Board board;
  WriteFileBytes(board.cd + "/A.TXT", "a\r\n");
  // Tab: the browser again, nothing stored; the same file chosen again gets an
  // empty form, and F10 lists the name alone.
  HeadlessRun run =
      RunHeadless(kToImport + "<Return><Return>weg<Tab><dump><Return><Return><F10>NN" + kLeave, board.Options());
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(Shows(run.dumps[0], "Laufwerk F:\\"));
  EXPECT_EQ(board.List(), "A.TXT \r\n");
  EXPECT_TRUE(fs::exists(board.c + "/DL/ZIEL/A.TXT"));
}

TEST(Import, NoBoxInfoQuestionWithoutTheBoxInfoFile) {
  struct Case {
    std::string label;
    std::string boxInfoLine;
  } cases[] = {
      {"missing file", "C:\\PROG\\FEHLT.TXT"},
      {"empty setting", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Board board;
    WriteFileBytes(board.c + "/PROG/davazad.cfg", "F:\\\r\n" + c.boxInfoLine + "\r\n1\r\n\r\n\r\n");
    MakeArchive(board.cd + "/SPIEL.ZIP", kKinds[0], {{"FILE_ID.DIZ", "Ein Spiel\r\n"}});
    HeadlessRun run = RunHeadless(kToImport + "<Return><Return>NN<dump>" + kLeave, board.Options());
    ASSERT_EQ(run.status, 0) << run.standardError;
    EXPECT_EQ(board.List(), "SPIEL.ZIP Ein Spiel\r\n");
    EXPECT_FALSE(AnyShows(run, "Box-Info"));
    EXPECT_TRUE(Shows(run.dumps[0], "Laufwerk F:\\"));
  }
}

TEST(Import, MissingArchiverFallsBackToTheTypedDescription) {
  Board board;
  MakeArchive(board.cd + "/SPIEL.ZIP", kKinds[0], {{"FILE_ID.DIZ", "Aus diz\r\n"}});
  const std::string before = ReadFileBytes(board.cd + "/SPIEL.ZIP");
  // A PATH with the basic tools the wrappers need, but no archiver.
  fs::create_directories(board.root / "bin");
  for (const char* basic : {"mktemp", "chmod", "rm", "ln", "cp", "mv", "stat", "mkdir"})
    fs::create_symlink(fs::path("/usr/bin") / basic, board.root / ("bin/" + std::string(basic)));
  HeadlessOptions options = board.Options();
  options.environment["PATH"] = board.root / "bin";
  // Typed description; the box info is asked for, J packs nothing and says so.
  HeadlessRun run = RunHeadless(kToImport + "<Return><Return><dump>Getippt<F10>NNJ<dump><Return>" + kLeave, options);
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(Shows(run.dumps[0], "F10-Speichern"));
  EXPECT_TRUE(Shows(run.dumps[1], "Box-Info nicht dazugepackt:"));
  EXPECT_TRUE(Shows(run.dumps[1], "der Packer fehlt"));
  EXPECT_EQ(board.List(), "SPIEL.ZIP Getippt\r\n");
  EXPECT_EQ(ReadFileBytes(board.c + "/DL/ZIEL/SPIEL.ZIP"), before);
  EXPECT_NE(run.standardError.find("apt-get install unzip"), std::string::npos) << run.standardError;
}

TEST(Import, InsInTheAreaEditorImportsFromTheAreaDirectory) {
  Board board;
  WriteFileBytes(board.c + "/DL/ZIEL/HIER.TXT", "hier\r\n");
  // File-area editor, Ins on area 1: the browser shows its directory; the file
  // goes to area 2. Esc back to the area list and to the menu; the import from the
  // menu starts on F:\ again.
  HeadlessRun run = RunHeadless(
      "<Return>b<Ins><dump><Return><Down><Return>Von hier<F10>NN<Esc><dump><Esc>" + kToImport + "<dump>" + kLeave,
      board.Options());
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(Shows(run.dumps[0], "Laufwerk C:\\DL\\ZIEL\\"));
  EXPECT_EQ(board.List("ZWEI.BBS"), "HIER.TXT Von hier\r\n");
  EXPECT_TRUE(fs::exists(board.c + "/DL/ZWEI/HIER.TXT"));
  EXPECT_TRUE(Shows(run.dumps[1], "[0001]  Ziel"));
  EXPECT_TRUE(Shows(run.dumps[2], "Laufwerk F:\\"));
}

TEST(Import, NothingToTakeFromTheArchiveOrTheLeftovers) {
  struct Case {
    std::string label;
    std::string startPath;
    std::string file;  // under F:
  } cases[] = {
      // A folder whose name holds ".ZIP": the extraction finds nothing, and the
      // name does not end in ZIP, so no box info is offered.
      {"folder named like an archive", "F:\\ARCHIV.ZIP\\", "ARCHIV.ZIP/README.TXT"},
      // A read-only description left over from before is removed, not taken.
      {"leftover description", "F:\\", "README.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Board board("C:\\FEHLT", c.startPath);
    fs::create_directories(fs::path(board.cd + "/" + c.file).parent_path());
    WriteFileBytes(board.cd + "/" + c.file, "Text\r\n");
    const std::string leftover = board.c + "/PROG/file_id.diz";
    WriteFileBytes(leftover, "Alt\r\n");
    fs::permissions(leftover, fs::perms::owner_read);
    HeadlessRun run = RunHeadless(kToImport + "<Return><Return><dump>Neu<F10>NN" + kLeave, board.Options());
    ASSERT_EQ(run.status, 0) << run.standardError;
    EXPECT_TRUE(Shows(run.dumps[0], "F10-Speichern"));
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(board.List(), "README.TXT Neu\r\n");
    EXPECT_FALSE(AnyShows(run, "Box-Info"));
  }
}

TEST(Import, EmptyChoiceStoresNothing) {
  Board board;
  // No file on F:, Return on the empty line; area 1; F10 stores nothing; the
  // browser comes back.
  HeadlessRun run = RunHeadless(kToImport + "<Return><Return><dump><F10><dump>" + kLeave, board.Options());
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(Shows(run.dumps[0], " Eingabe Filebeschreibung: "));
  EXPECT_TRUE(Shows(run.dumps[1], "Laufwerk F:\\"));
  EXPECT_EQ(board.List(), "(none)");
  EXPECT_FALSE(AnyShows(run, "Box-Info"));
}

TEST(Import, SourceOnAReadOnlyCarrierIsKept) {
  Board board;
  WriteFileBytes(board.cd + "/CD.TXT", "cd\r\n");
  fs::permissions(board.cd, fs::perms::owner_read | fs::perms::owner_exec);
  HeadlessRun run = RunHeadless(kToImport + "<Return><Return>Von CD<F10>NJ<dump><Return>" + kLeave, board.Options());
  fs::permissions(board.cd, fs::perms::owner_all);
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_TRUE(Shows(run.dumps[0], " Löschen bei CD-Laufwerk "));
  EXPECT_TRUE(Shows(run.dumps[0], "geht ja wohl nicht..."));
  EXPECT_TRUE(fs::exists(board.cd + "/CD.TXT"));
  EXPECT_EQ(board.List(), "CD.TXT Von CD\r\n");
}

TEST(Import, FileNamesReachTheArchiversAsData) {
  // Characters a shell would act on, and a leading dash an archiver would take
  // for an option; all are allowed in DOS names.
  const std::string name = "-&$(X)'.ZIP";
  Board board;
  MakeArchive(board.cd + "/" + name, kKinds[0], {{"FILE_ID.DIZ", "Seltsam\r\n"}});
  HeadlessRun run = RunHeadless(kToImport + "<Return><Return>NNJ" + kLeave, board.Options());
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(board.List(), name + " Seltsam\r\n");
  EXPECT_NE(Listing(board.c + "/DL/ZIEL/" + name, kKinds[0]).find("boxinfo.txt"), std::string::npos);
  EXPECT_FALSE(fs::exists(board.c + "/PROG/X"));
}

TEST(Import, AFullDiskIsANoticeWithItsCauseAndTheImportGoesOn) {
  // The download folder, the folder of the list, or the whole board on a full
  // disk: the notice says why, nothing is listed without its copy or copied
  // without its entry, and the import goes on in the browser.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root (mounts a small tmpfs)";
  struct Case {
    const char* full;    // the folder below c/ that lies on the full disk
    std::string answer;  // to the date question, when the copy gets so far
    std::vector<std::string> shown;
  } cases[] = {
      {"DL/ZIEL", "", {"kein Platz mehr auf dem Datenträger", "Kann das File nicht kopieren nach"}},
      {"PB", "N", {"kein Platz mehr auf dem Datenträger", "Kann die file.bbs der Ziel-Area", "nicht schreiben."}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    Board board;
    MakeArchive(board.cd + "/SPIEL.ZIP", kKinds[0],
                {{"FILE_ID.DIZ", "Ein Spiel\r\n"}, {"SPIEL.EXE", std::string(20000, 'x')}});
    const std::string folder = board.c + "/" + c.full;
    TempDir keep;
    fs::copy(folder, keep.Path(), fs::copy_options::recursive);
    ScratchMount disk(ScratchMount::kTmpfs, 64);
    ASSERT_TRUE(disk.Mounted());
    fs::copy(keep.Path(), disk.Path(), fs::copy_options::recursive);
    ASSERT_EQ(::mount(disk.Path().c_str(), folder.c_str(), nullptr, MS_BIND, nullptr), 0);
    FillDisk(folder + "/filler");
    // The file, area 1 (its description from the archive): the notice, Return;
    // the browser again, Esc, Q.
    const HeadlessRun run =
        RunHeadless(kToImport + "<Return><Return>" + c.answer + "<dump><Return><dump>" + kLeave, board.Options());
    const std::string list = board.List();
    const bool copied = fs::exists(board.c + "/DL/ZIEL/SPIEL.ZIP");
    ::umount2(folder.c_str(), MNT_DETACH);
    EXPECT_EQ(run.status, 0) << run.standardError;
    ASSERT_EQ(run.dumps.size(), 3u);
    for (const std::string& text : c.shown) EXPECT_TRUE(Shows(run.dumps[0], text)) << text;
    EXPECT_TRUE(Shows(run.dumps[1], "Laufwerk F:\\")) << "not back in the browser";
    EXPECT_FALSE(copied);
    EXPECT_TRUE(list == "(none)" || list.empty()) << list;
  }
}
