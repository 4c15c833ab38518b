// The batch commands through the real binary, against the interactive menu
// actions on twin boards, and the invocations they refuse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "dos/exit_status.h"
#include "support/headless.h"
#include "support/scratch_mount.h"
#include "support/test_board.h"
#include "tests/probo/board_files.h"
#include "tools/fixture/records.h"
#include "tools/fixture/run_tool.h"

namespace fs = std::filesystem;

namespace {

// A batch command: headless without keys, so a wait for a key would show as status 3.
HeadlessRun Batch(const TestBoard& board, std::vector<std::string> arguments,
                  std::map<std::string, std::string> environment = {}) {
  // The extra entries are applied after the board's own, so a test can replace a setting such as
  // DAVAZAD_DRIVES.
  HeadlessOptions options = board.Options(std::move(arguments));
  for (auto& [name, value] : environment) options.environment[name] = value;
  return RunHeadless("", options);
}

// Counts line ends, so a last line without one is not counted; a message has to end its line to
// pass as one line.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Every file under the folder with its bytes: what "changes nothing" compares.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // The lock file is left out because running the program may create it without changing the
  // board. Times and empty folders are not compared either; a file that is added, removed or
  // altered makes the maps differ.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename() != "davazad.lck")
      files[entry.path().string()] = ReadFileBytes(entry.path().string());
  return files;
}

// Areas 1..8 in C:\FILES\An with lists A1.BBS.. in the Probo directory.
void WriteAreas(const TestBoard& board, int count = 8) {
  std::vector<TestArea> areas;
  for (int k = 1; k <= count; ++k) {
    const std::string n = std::to_string(k);
    areas.push_back(
        {"Area " + std::string(1, static_cast<char>('Z' - k)), "C:\\PB\\A" + n + ".BBS", "C:\\FILES\\A" + n});
    fs::create_directories(board.root / ("FILES/A" + n));
    WriteFileBytes(board.pb + "/A" + n + ".BBS", "");
  }
  WriteAreaTable(board.pb + "/filecfg.pro", areas);
}

}  // namespace

TEST(BatchCheck, FindsWhatWasDoneByHandAndFixesOnlyTheCase) {
  TestBoard board;
  WriteAreas(board, 2);
  const std::string folder = board.root / "FILES/A1";
  const std::string list = fixture::CrLfLines(
      {fixture::FileLine("EINS.ZIP", "Eins"), fixture::FileLine("ZWEI.ZIP", "Zwei"), fixture::PlusLine("mehr"),
       fixture::FileLine("DREI.ZIP", "Drei"), fixture::FileLine("VIER.ZIP", std::string(170, 'x'))});
  WriteFileBytes(board.pb + "/A1.BBS", list);
  for (const char* name : {"EINS.ZIP", "Drei.zip", "VIER.ZIP", "NEU.ZIP", ".versteckt"})
    WriteFileBytes(folder + "/" + name, "x");
  // ZWEI.ZIP was removed by hand, NEU.ZIP copied in, DREI.ZIP renamed in small letters.

  HeadlessRun run = Batch(board, {"check", "--quiet"});
  EXPECT_EQ(run.status, 1) << run.standardError;
  EXPECT_EQ(run.standardOutput,
            "Area 1: ZWEI.ZIP steht in der Liste, fehlt aber im Verzeichnis\n"
            "Area 1: DREI.ZIP heißt im Verzeichnis Drei.zip\n"
            "Area 1: Zeile 5 ist 179 Zeichen lang (höchstens 160)\n"
            "Area 1: NEU.ZIP liegt im Verzeichnis, steht aber nicht in der Liste\n");

  run = Batch(board, {"check", "1", "--fix-case"});
  EXPECT_EQ(run.status, 1) << run.standardError;
  std::string fixed = list;
  fixed.replace(fixed.find("DREI.ZIP"), 8, "Drei.zip");
  EXPECT_EQ(ReadFileBytes(board.pb + "/A1.BBS"), fixed);

  run = Batch(board, {"check", "1", "--quiet"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Lines(run.standardOutput), 3) << run.standardOutput;
  EXPECT_EQ(run.standardOutput.find("heißt"), std::string::npos);

  run = Batch(board, {"check", "2"});
  EXPECT_EQ(run.status, 0) << run.standardOutput;
}

// Two areas on one folder, the second through another drive letter and other case:
// a file counts as listed when either list names it, and neither list is unlisted.
TEST(BatchCheck, AreasSharingAFolderListItsFilesTogether) {
  TestBoard board;
  const std::string folder = board.root / "FILES/GEMEINSAM";
  fs::create_directories(folder);
  // The list EINS.BBS lies in the shared folder itself and must not be reported as a file that no
  // list names.
  WriteAreaTable(board.pb + "/filecfg.pro", {{"Eins", "C:\\FILES\\GEMEINSAM\\EINS.BBS", "C:\\FILES\\GEMEINSAM"},
                                             {"Zwei", "C:\\PB\\ZWEI.BBS", "D:\\gemeinsam"},
                                             {"Andere", "C:\\PB\\ANDERE.BBS", "C:\\FILES\\ANDERE"}});
  fs::create_directories(board.root / "FILES/ANDERE");
  WriteFileBytes(folder + "/EINS.BBS", fixture::CrLfLines({fixture::FileLine("EINS.ZIP", "Eins")}));
  WriteFileBytes(board.pb + "/ZWEI.BBS", fixture::CrLfLines({fixture::FileLine("ZWEI.ZIP", "Zwei")}));
  WriteFileBytes(board.pb + "/ANDERE.BBS", fixture::CrLfLines({fixture::FileLine("ANDERE.ZIP", "Andere")}));
  for (const char* name : {"EINS.ZIP", "ZWEI.ZIP", "DREI.ZIP"}) WriteFileBytes(folder + "/" + name, "x");
  WriteFileBytes(board.root / "FILES/ANDERE/ANDERE.ZIP", "x");
  // Area 1 lists a file of this name, but in another folder. It still counts as unlisted here,
  // which shows that lists are joined by folder and not by file name.
  WriteFileBytes(board.root / "FILES/ANDERE/EINS.ZIP", "x");

  const std::map<std::string, std::string> drives{
      {"DAVAZAD_DRIVES", "C=" + board.root.Path() + ";D=" + (board.root / "FILES")}};
  HeadlessRun run = Batch(board, {"check", "--quiet"}, drives);
  EXPECT_EQ(run.status, 1) << run.standardError;
  // DREI.ZIP is in neither list of the shared folder, so it is reported once for each of the two
  // areas.
  EXPECT_EQ(run.standardOutput,
            "Area 1: DREI.ZIP liegt im Verzeichnis, steht aber nicht in der Liste\n"
            "Area 2: DREI.ZIP liegt im Verzeichnis, steht aber nicht in der Liste\n"
            "Area 3: EINS.ZIP liegt im Verzeichnis, steht aber nicht in der Liste\n");
  // Asked for alone, an area still counts what the other list of its folder names.
  run = Batch(board, {"check", "--quiet", "2"}, drives);
  EXPECT_EQ(run.standardOutput, "Area 2: DREI.ZIP liegt im Verzeichnis, steht aber nicht in der Liste\n");
}

TEST(BatchCheck, NamesAListWithASecondName) {
  TestBoard board;
  WriteAreas(board, 2);
  fs::create_hard_link(board.pb + "/A2.BBS", board.root / "ZWEITER.BBS");
  const HeadlessRun run = Batch(board, {"check", "--quiet"});
  EXPECT_EQ(run.status, 1) << run.standardError;
  EXPECT_EQ(run.standardOutput, "Area 2: Dateiliste C:\\PB\\A2.BBS (" + board.pb +
                                    "/A2.BBS) hat einen zweiten Namen (harter Link) und wird nicht umgeschrieben\n");
}

TEST(BatchCheck, ClearsOwnFilesOfGoneRunsWhereverTheyLieAndNamesThoseThatStay) {
  // Nothing in a journal names them: left by an older run, or planted.
  TestBoard board;
  WriteAreas(board, 2);
  TempDir tmp;
  const std::string gone = std::to_string(999999999), alive = std::to_string(::getpid());
  const std::string folder = board.root / "FILES/A2";
  const std::vector<std::string> cleared = {folder + "/.davazad-copy-" + gone + "-AAAAAA",
                                            board.pb + "/.davazad-new-" + gone + "-BBBBBB",
                                            board.prog + "/.davazad-held-" + gone + "-CCCCCC"};
  const std::string live = folder + "/.davazad-copy-" + alive + "-DDDDDD";
  const std::string stuck = board.root / "FILES/A1/.davazad-new-" + gone + "-EEEEEE";
  for (const std::string& path : cleared) WriteFileBytes(path, "x");
  fs::create_directory(folder + "/.davazad-pack-" + gone + "-FFFFFF");
  WriteFileBytes(folder + "/.davazad-pack-" + gone + "-FFFFFF/ziAbCdEf", "x");
  WriteFileBytes(live, "x");
  WriteFileBytes(stuck, "x");
  ASSERT_EQ(std::system(("chattr +i '" + stuck + "' 2>/dev/null").c_str()), 0)
      << "needs chattr on the temporary folder";
  const std::string work = tmp / ("davazad-" + gone + "-GGGGGG");
  fs::create_directory(work);

  const HeadlessRun run = Batch(board, {"check", "--quiet"}, {{"TMPDIR", tmp.Path()}});
  std::system(("chattr -i '" + stuck + "'").c_str());
  EXPECT_EQ(run.status, 1) << run.standardError;
  EXPECT_EQ(run.standardOutput,
            "eigene Datei eines beendeten Laufs kann nicht entfernt werden: " + stuck + ": nicht erlaubt\n");
  for (const std::string& path : cleared) EXPECT_FALSE(fs::exists(path)) << path;
  EXPECT_FALSE(fs::exists(folder + "/.davazad-pack-" + gone + "-FFFFFF"));
  EXPECT_FALSE(fs::exists(work));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(stuck));
}

TEST(BatchExport, WritesTheBytesOfTheInteractiveExport) {
  TestBoard interactive, batch;
  WriteAreas(interactive);
  WriteAreas(batch);
  // "^Files", "^Export": mark areas 3 and 7, F10.
  HeadlessRun menu = RunHeadless("fe<Down><Down> <Down><Down><Down> <F10>q", interactive.Options());
  ASSERT_NE(menu.status, exit_status::kFailure) << menu.standardError;
  HeadlessRun run = Batch(batch, {"export", "3", "7"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  for (const char* name : {"pb-file.dir", "pb-bbs.dir", "Filebbs.dat"})
    EXPECT_EQ(ReadFileBytes(batch.prog + "/" + name), ReadFileBytes(interactive.prog + "/" + name)) << name;
  EXPECT_NE(ReadFileBytes(batch.prog + "/pb-file.dir").find("C:\\FILES\\A7"), std::string::npos);
}

TEST(BatchSort, GivesTheTableAndBackupOfTheMenuAction) {
  TestBoard interactive, batch;
  WriteAreas(interactive);
  WriteAreas(batch);
  HeadlessRun menu = RunHeadless("faj<Return>q", interactive.Options());
  ASSERT_EQ(menu.status, 0) << menu.standardError;
  HeadlessRun run = Batch(batch, {"sort", "files"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(ReadFileBytes(batch.pb + "/filecfg.pro"), ReadFileBytes(interactive.pb + "/filecfg.pro"));
  // The backup is compared too, since the batch command has to keep the old table just as the menu
  // action does.
  EXPECT_EQ(ReadFileBytes(batch.pb + "/filecfg.sik"), ReadFileBytes(interactive.pb + "/filecfg.sik"));
  // Each line has 13 characters with its line end, so 26 cover the first two. Area R was number 8
  // and is now number 1.
  EXPECT_EQ(run.standardOutput.substr(0, 26), "0001  Area R\n0002  Area S\n");
}

TEST(BatchStats, PrintsTheFiguresOfTheWindowAndParsesAsJson) {
  TestBoard board;
  const fixture::Date today = fixture::Today();
  std::vector<std::string> calls;
  for (int i = 0; i < 3; ++i) {
    fixture::Call call;
    call.day = today.day, call.month = today.month, call.year = today.year % 100;
    call.loginHour = 8 + i, call.logoutHour = 8 + i, call.logoutMinute = 30;
    call.name = "Anrufer " + std::to_string(i);
    calls.push_back(fixture::CallRecord(call));
  }
  WriteFileBytes(board.pb + "/binlog.pb", fixture::Concat(calls));
  WriteFileBytes(board.pb + "/TIMELOG.PRO", fixture::TimeLogRecord(777));
  WriteFileBytes(board.pb + "/zeptele.dat", fixture::ChargeRecord({1.5, 4.25, 99.75, 12, fixture::DateText(today)}));

  HeadlessRun window = RunHeadless("<dump><Esc>", board.Options({"stati"}));
  ASSERT_FALSE(window.dumps.empty());
  const ScreenDump& shown = window.dumps[0];
  HeadlessRun run = Batch(board, {"stats"});
  ASSERT_EQ(run.status, 0) << run.standardError;
  for (const std::string& line :
       {"Letzter Anrufer : " + shown.Text(9, 25, 9), "Tagesanrufer    : " + shown.Text(11, 26, 6),
        "Gesamtanrufer   : " + shown.Text(12, 26, 6), "System genutzt  : " + shown.Text(13, 24, 16),
        "Gebühren heute        : " + shown.Text(12, 65, 9)})
    EXPECT_NE(run.standardOutput.find(line + "\n"), std::string::npos) << line << "\n" << run.standardOutput;

  run = Batch(board, {"stats", "--json"});
  ASSERT_EQ(run.status, 0);
  TempDir scratch;
  WriteFileBytes(scratch / "stats.json", run.standardOutput);
  fixture::ToolRun parsed = fixture::RunTool({"python3", "-m", "json.tool", scratch / "stats.json"});
  EXPECT_EQ(parsed.status, 0) << run.standardOutput;
  EXPECT_NE(run.standardOutput.find("\"callers_today\": 3"), std::string::npos);
}

TEST(BatchImport, ThreeArchivesAsThreeInteractiveImports) {
  struct Kind {
    std::string name;
    std::vector<std::string> make;
  } kinds[] = {
      {"SPIEL.ZIP", {"zip", "-q"}}, {"SCHACH.ARJ", {"/usr/bin/arj", "a", "-y"}}, {"PACMAN.LZH", {"jlha", "a"}}};
  TestBoard interactive, batch;
  WriteAreas(interactive, 1);
  WriteAreas(batch, 1);
  TempDir carrier;
  for (auto& kind : kinds) {
    TempDir stage;
    WriteFileBytes(stage / "FILE_ID.DIZ", kind.name + " beschrieben\r\nzweite Zeile\r\n");
    WriteFileBytes(stage / "PROG.EXE", "MZ");
    kind.make.insert(kind.make.end(), {carrier / kind.name, "FILE_ID.DIZ", "PROG.EXE"});
    fixture::ToolOptions in;
    in.workingDirectory = stage.Path();
    ASSERT_EQ(fixture::RunTool(kind.make, in).status, 0);
  }
  std::vector<std::string> arguments = {"import", "1"};
  for (const auto& kind : kinds) {
    // F: is the carrier; the browser starts there (the copy path). The file, area 1,
    // the source's date, keep the source.
    HeadlessOptions options = interactive.Options();
    options.environment["DAVAZAD_DRIVES"] += ";F=" + carrier.Path();
    fs::remove(carrier / "ONLY");
    fs::create_directory(carrier / "ONLY");
    fs::copy_file(carrier / kind.name, carrier / ("ONLY/" + kind.name), fs::copy_options::overwrite_existing);
    interactive.WriteSettings("F:\\ONLY\\", "", "1", "", "");
    HeadlessRun menu = RunHeadless("<Return>f<Return><Return>NN<Esc>Q", options);
    ASSERT_EQ(menu.status, 0) << kind.name << menu.standardError;
    fs::remove_all(carrier / "ONLY");
    arguments.push_back(carrier / kind.name);
  }
  batch.WriteSettings("F:\\", "", "1", "", "");
  HeadlessRun run = Batch(batch, arguments, {{"DAVAZAD_DRIVES", "C=" + batch.root.Path() + ";F=" + carrier.Path()}});
  ASSERT_EQ(run.status, 0) << run.standardError << run.standardOutput;
  EXPECT_EQ(ReadFileBytes(batch.pb + "/A1.BBS"), ReadFileBytes(interactive.pb + "/A1.BBS"));
  for (const auto& kind : kinds) {
    const std::string a = interactive.root / ("FILES/A1/" + kind.name), b = batch.root / ("FILES/A1/" + kind.name);
    EXPECT_EQ(ReadFileBytes(b), ReadFileBytes(a)) << kind.name;
    EXPECT_EQ(fs::last_write_time(b), fs::last_write_time(carrier / kind.name)) << kind.name;
  }
  // Once more: each file is in the area already and is skipped, nothing changes.
  const auto before = Snapshot(batch.root.Path());
  run = Batch(batch, arguments, {{"DAVAZAD_DRIVES", "C=" + batch.root.Path() + ";F=" + carrier.Path()}});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Lines(run.standardOutput), 3) << run.standardOutput;
  EXPECT_EQ(Snapshot(batch.root.Path()), before);
}

TEST(BatchImport, NamesThatAreNoDosNamesAreListedAsTheBrowserShowsThem) {
  // Long names, names with blanks and in small letters, given as DOS paths and
  // as host paths; an archive whose description starts with a line of 200
  // characters. The batch import lists them as the menu's import of the same
  // files does, under the names the browser shows, and check finds nothing.
  struct File {
    std::string name;
    std::vector<std::string> make;  // the archiver, or nothing for a plain file
    bool dosPath;
  } files[] = {{"Lange Namen sind auch da.txt", {}, true},
               {"Mein Spiel.zip", {"zip", "-q"}, true},
               {"klein.zip", {"zip", "-q"}, false},
               {"Sehrlangername.lzh", {"jlha", "a"}, false}};
  const std::string longLine =
      "Ein Spiel mit einer Beschreibung, deren erste Zeile zweihundert Zeichen lang ist " + std::string(119, 'x');
  ASSERT_EQ(longLine.size(), 200u);
  TestBoard interactive, batch;
  WriteAreas(interactive, 1);
  WriteAreas(batch, 1);
  TempDir carrier;
  std::vector<std::string> arguments = {"import", "--description", "Lies mich", "1"};
  for (auto& file : files) {
    if (file.make.empty()) {
      WriteFileBytes(carrier / file.name, "Text\r\n");
    } else {
      TempDir stage;
      WriteFileBytes(stage / "FILE_ID.DIZ", longLine + "\r\nzweite Zeile\r\n");
      file.make.insert(file.make.end(), {carrier / file.name, "FILE_ID.DIZ"});
      fixture::ToolOptions in;
      in.workingDirectory = stage.Path();
      ASSERT_EQ(fixture::RunTool(file.make, in).status, 0) << file.name;
    }
    HeadlessOptions options = interactive.Options();
    options.environment["DAVAZAD_DRIVES"] += ";F=" + carrier.Path();
    fs::remove_all(carrier / "ONLY");
    fs::create_directory(carrier / "ONLY");
    fs::copy_file(carrier / file.name, carrier / ("ONLY/" + file.name));
    interactive.WriteSettings("F:\\ONLY\\", "", "1", "", "");
    const std::string typed = file.make.empty() ? "Lies mich<F10>" : "";
    HeadlessRun menu = RunHeadless("<Return>f<Return><Return>" + typed + "NN<Esc>Q", options);
    ASSERT_EQ(menu.status, 0) << file.name << menu.standardError;
    arguments.push_back(file.dosPath ? "F:\\" + file.name : carrier / file.name);
  }
  fs::remove_all(carrier / "ONLY");
  batch.WriteSettings("F:\\", "", "1", "", "");
  const std::map<std::string, std::string> drives = {
      {"DAVAZAD_DRIVES", "C=" + batch.root.Path() + ";F=" + carrier.Path()}};
  HeadlessRun run = Batch(batch, arguments, drives);
  ASSERT_EQ(run.status, 0) << run.standardError << run.standardOutput;
  const std::string list = ReadFileBytes(batch.pb + "/A1.BBS");
  EXPECT_EQ(list, ReadFileBytes(interactive.pb + "/A1.BBS"));
  std::set<std::string> copies, listed;
  for (const auto& entry : fs::directory_iterator(batch.root / "FILES/A1")) copies.insert(entry.path().filename());
  for (const auto& entry : fs::directory_iterator(interactive.root / "FILES/A1"))
    listed.insert(entry.path().filename());
  EXPECT_EQ(copies, listed);
  EXPECT_EQ(copies.count("KLEIN.ZIP"), 1u);
  int longest = 0;
  for (std::size_t at = 0, end; (end = list.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = list.substr(at, end - at);
    longest = std::max(longest, static_cast<int>(line.size()));
    if (line[0] != '+') {
      EXPECT_TRUE(copies.count(line.substr(0, line.find(' '))) == 1) << line;
    }
  }
  EXPECT_EQ(longest, 160);
  run = Batch(batch, {"check", "--quiet"});
  EXPECT_EQ(run.status, 0) << run.standardOutput;
  EXPECT_EQ(run.standardOutput, "") << run.standardOutput;
}

TEST(BatchImport, ADescriptionCannotEndItsLineOrTheList) {
  // A carriage return, a line feed or a Ctrl-Z in the description would give
  // the readers a line (or an end) of their own; each becomes a blank.
  TestBoard board;
  WriteAreas(board, 1);
  TempDir carrier;
  WriteFileBytes(carrier / "LIES.TXT", "x");
  HeadlessRun run =
      Batch(board, {"import", "--description", "eins\rZWEI.ZIP zwei\ndrei\x1a vier", "1", carrier / "LIES.TXT"},
            {{"DAVAZAD_DRIVES", "C=" + board.root.Path() + ";F=" + carrier.Path()}});
  ASSERT_EQ(run.status, 0) << run.standardError << run.standardOutput;
  EXPECT_EQ(ReadFileBytes(board.pb + "/A1.BBS"), "LIES.TXT eins ZWEI.ZIP zwei drei  vier\r\n");
  run = Batch(board, {"check", "--quiet"});
  EXPECT_EQ(run.standardOutput, "");
}

TEST(BatchImport, ANameTheFolderHoldsInAnySpellingIsSkipped) {
  // The download folder holds one name in small letters and a long name whose
  // short alias is the name of a file imported; and two files of one name come
  // in one call. Each taken name is skipped with its line, the rest imported.
  TestBoard board;
  WriteAreas(board, 1);
  const fs::path folder = board.root / "FILES/A1";
  WriteFileBytes(folder / "spiel.zip", "alt");
  WriteFileBytes(folder / "Spielesammlung_Teil_1.zip", "alt");  // shown as SPIELE~1.ZIP
  TempDir carrier;
  fs::create_directories(carrier / "A");
  fs::create_directories(carrier / "B");
  for (const char* name : {"SPIEL.ZIP", "SPIELE~1.ZIP", "NEU.ZIP", "A/DOPPELT.ZIP", "B/DOPPELT.ZIP"})
    WriteFileBytes(carrier / name, std::string("neu ") + name);
  const auto before = ReadFileBytes(folder / "spiel.zip");
  HeadlessRun run = Batch(board,
                          {"import", "--description", "Neu", "1", carrier / "SPIEL.ZIP", carrier / "SPIELE~1.ZIP",
                           carrier / "NEU.ZIP", carrier / "A/DOPPELT.ZIP", carrier / "B/DOPPELT.ZIP"},
                          {{"DAVAZAD_DRIVES", "C=" + board.root.Path() + ";F=" + carrier.Path()}});
  EXPECT_EQ(run.status, exit_status::kFindings) << run.standardError << run.standardOutput;
  EXPECT_EQ(ReadFileBytes(board.pb + "/A1.BBS"), "NEU.ZIP Neu\r\nDOPPELT.ZIP Neu\r\n");
  for (const char* skipped : {"SPIEL.ZIP", "SPIELE~1.ZIP", "B/DOPPELT.ZIP"})
    EXPECT_NE(run.standardOutput.find((carrier / skipped) + ": befindet sich bereits in C:\\FILES\\A1\\; "
                                                            "übersprungen"),
              std::string::npos)
        << skipped << "\n"
        << run.standardOutput;
  EXPECT_EQ(ReadFileBytes(folder / "spiel.zip"), before);
  EXPECT_EQ(ReadFileBytes(folder / "DOPPELT.ZIP"), "neu A/DOPPELT.ZIP");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"spiel.zip", "Spielesammlung_Teil_1.zip", "NEU.ZIP", "DOPPELT.ZIP"}));
}

namespace {

// An archive on drive F: (carrier) with a FILE_ID.DIZ, made by the real zip.
void MakeDescribedZip(const std::string& path) {
  TempDir stage;
  WriteFileBytes(stage / "FILE_ID.DIZ", "Aus dem Archiv\r\n");
  WriteFileBytes(stage / "SPIEL.EXE", "MZ");
  fixture::ToolOptions in;
  in.workingDirectory = stage.Path();
  ASSERT_EQ(fixture::RunTool({"zip", "-q", path, "FILE_ID.DIZ", "SPIEL.EXE"}, in).status, 0);
}

}  // namespace

TEST(BatchImport, ADescriptionThatCannotBeUnpackedIsNoMissingOne) {
  // The archive has its description; with no room to unpack it the import says
  // so, and takes none from --description.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root (mounts a small tmpfs)";
  TestBoard board;
  WriteAreas(board, 1);
  TempDir carrier;
  MakeDescribedZip(carrier / "SPIEL.ZIP");
  ScratchMount work(ScratchMount::kTmpfs, 64);
  ASSERT_TRUE(work.Mounted());
  FillDisk(work.Path() + "/filler");
  HeadlessRun run =
      Batch(board, {"import", "--description", "Getippt", "1", "F:\\SPIEL.ZIP"},
            {{"DAVAZAD_DRIVES", "C=" + board.root.Path() + ";F=" + carrier.Path()}, {"TMPDIR", work.Path()}});
  EXPECT_EQ(run.status, exit_status::kFailure) << run.standardError;
  EXPECT_EQ(run.standardOutput,
            "F:\\SPIEL.ZIP: die Beschreibung im Archiv ist nicht auszupacken (kein Platz mehr im "
            "Arbeitsordner); nicht importiert\n")
      << run.standardError;
  EXPECT_EQ(ReadFileBytes(board.pb + "/A1.BBS"), "");
  EXPECT_FALSE(fs::exists(board.root / "FILES/A1/SPIEL.ZIP"));
}

TEST(BatchImport, DescriptionsThatFitOnlyInPiecesAreAllTaken) {
  // Forty descriptions of 12 KiB each into a work folder of 256 KiB: together
  // they do not fit, each alone does; every archive is imported.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root (mounts a small tmpfs)";
  TestBoard board;
  WriteAreas(board, 1);
  TempDir carrier;
  std::vector<std::string> arguments = {"import", "1"};
  constexpr int kArchives = 40;
  for (int k = 1; k <= kArchives; ++k) {
    TempDir stage;
    std::string diz = "Spiel " + std::to_string(k) + "\r\n";
    while (diz.size() < 12 * 1024) diz += "...................................\r\n";
    WriteFileBytes(stage / "FILE_ID.DIZ", diz);
    const std::string name = "SPIEL" + std::to_string(k) + ".ZIP";
    fixture::ToolOptions in;
    in.workingDirectory = stage.Path();
    ASSERT_EQ(fixture::RunTool({"zip", "-q", carrier / name, "FILE_ID.DIZ"}, in).status, 0);
    arguments.push_back("F:\\" + name);
  }
  ScratchMount work(ScratchMount::kTmpfs, 256);
  ASSERT_TRUE(work.Mounted());
  HeadlessRun run =
      Batch(board, arguments,
            {{"DAVAZAD_DRIVES", "C=" + board.root.Path() + ";F=" + carrier.Path()}, {"TMPDIR", work.Path()}});
  EXPECT_EQ(run.status, exit_status::kDone) << run.standardError << run.standardOutput;
  EXPECT_EQ(Lines(run.standardOutput), kArchives) << run.standardOutput;
  const std::string list = ReadFileBytes(board.pb + "/A1.BBS");
  for (int k = 1; k <= kArchives; ++k)
    EXPECT_NE(list.find("Spiel " + std::to_string(k) + "\r\n"), std::string::npos) << k;
  EXPECT_TRUE(fs::is_empty(work.Path()));
}

TEST(BatchImport, AListThatCannotTakeTheEntriesLeavesNoCopyBehind) {
  // The list's folder is full: the round's copies go again, and each file says
  // why it is not imported.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root (mounts a small tmpfs)";
  TestBoard board;
  WriteAreas(board, 1);
  ScratchMount lists(ScratchMount::kTmpfs, 64);
  ASSERT_TRUE(lists.Mounted());
  WriteAreaTable(board.pb + "/filecfg.pro", {{"Voll", "D:\\A1.BBS", "C:\\FILES\\A1"}});
  WriteFileBytes(lists / "A1.BBS", "ALT.ZIP alt\r\n");
  FillDisk(lists.Path() + "/filler");
  TempDir carrier;
  MakeDescribedZip(carrier / "EINS.ZIP");
  MakeDescribedZip(carrier / "ZWEI.ZIP");
  HeadlessRun run =
      Batch(board, {"import", "1", "F:\\EINS.ZIP", "F:\\ZWEI.ZIP"},
            {{"DAVAZAD_DRIVES", "C=" + board.root.Path() + ";D=" + lists.Path() + ";F=" + carrier.Path()}});
  EXPECT_EQ(run.status, exit_status::kFailure) << run.standardError;
  for (const char* name : {"EINS.ZIP", "ZWEI.ZIP"}) {
    EXPECT_NE(run.standardOutput.find("F:\\" + std::string(name) +
                                      ": nicht importiert, denn die Dateiliste nimmt den Eintrag nicht auf: Fehler 61"),
              std::string::npos)
        << run.standardOutput;
    EXPECT_FALSE(fs::exists(board.root / ("FILES/A1/" + std::string(name)))) << name;
  }
  EXPECT_EQ(ReadFileBytes(lists / "A1.BBS"), "ALT.ZIP alt\r\n");
}

TEST(BatchImport, AFullDiskIsNamedSoNotTakenForACdDrive) {
  // The whole board on a full disk: the write test of the download folder fails
  // for want of room, and says so.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root (mounts a small tmpfs)";
  ScratchMount disk(ScratchMount::kTmpfs, 256);
  ASSERT_TRUE(disk.Mounted());
  for (const char* folder : {"PROG", "PB", "DL"}) fs::create_directory(disk / folder);
  WriteFileBytes(disk / "PROG/davazad.cfg", "F:\\\r\n\r\n1\r\n\r\n\r\n");
  WriteAreaTable(disk / "PB/filecfg.pro", {{"Voll", "C:\\PB\\A1.BBS", "C:\\DL"}});
  WriteFileBytes(disk / "PB/A1.BBS", "");
  TempDir carrier;
  MakeDescribedZip(carrier / "SPIEL.ZIP");
  FillDisk(disk.Path() + "/filler");
  HeadlessOptions options;
  options.arguments = {"import", "1", "F:\\SPIEL.ZIP"};
  options.environment = {{"DAVAZAD_DRIVES", "C=" + disk.Path() + ";F=" + carrier.Path()},
                         {"ZEP", "C:\\PROG"},
                         {"PB", "C:\\PB"},
                         {"TMPDIR", carrier.Path()}};
  options.workingDirectory = disk.Path();
  HeadlessRun run = RunHeadless("", options);
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_EQ(run.standardError.find("CD-Laufwerk"), std::string::npos) << run.standardError;
  EXPECT_NE(run.standardError.find("kein Platz mehr auf dem Datenträger"), std::string::npos) << run.standardError;
}

TEST(BatchCommands, BadInvocationsSayOneLineAndChangeNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string line;  // the start of the one line on standard error
    std::function<void(const TestBoard&)> prepare = [](const TestBoard&) {};
    std::map<std::string, std::string> environment = {};
  } cases[] = {
      {"unknown area", {"export", "3", "99"}, 2, "davazad export: Area 99 gibt es nicht (1 bis 8)"},
      {"unknown option", {"check", "--schnell"}, 2, "davazad check: unbekannte Option --schnell"},
      {"no board", {"check"}, 2, "davazad check: kein Board", [](const TestBoard&) {}, {{"PB", ""}}},
      {"missing table",
       {"sort", "files"},
       exit_status::kFailure,
       "davazad sort: Kann die filecfg.pro nicht finden: C:\\PB\\filecfg.pro (",
       [](const TestBoard& b) { fs::remove(b.pb + "/filecfg.pro"); }},
      {"read-only Probo directory",
       {"sort", "files"},
       exit_status::kFailure,
       "davazad: Fehler 70 beim Anlegen der neuen Fassung von C:\\PB\\filecfg.pro (",
       [](const TestBoard& b) { fs::permissions(b.pb, fs::perms::owner_write, fs::perm_options::remove); }},
      {"host path on no drive",
       {"check"},
       2,
       "davazad check: PB=/nirgends/pb liegt auf keinem Laufwerk",
       [](const TestBoard&) {},
       {{"PB", "/nirgends/pb"}}},
      {"unknown profile", {"--board", "fehlt", "check"}, 2, "davazad check: kein Board fehlt (gesucht: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    WriteAreas(board);
    c.prepare(board);
    const auto before = Snapshot(board.root.Path());
    std::map<std::string, std::string> environment = c.environment;
    if (environment.count("PB") && environment["PB"].empty()) environment.erase("PB");
    HeadlessOptions options = board.Options(c.arguments);
    for (auto& [name, value] : environment) options.environment[name] = value;
    if (c.environment.count("PB") && c.environment.at("PB").empty()) {
      options.environment.erase("PB");
      options.unsetEnvironment.push_back("PB");
    }
    HeadlessRun run = RunHeadless("", options);
    fs::permissions(board.pb, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(run.status, c.status) << run.standardError;
    EXPECT_EQ(run.standardError.rfind(c.line, 0), 0u) << run.standardError;
    EXPECT_EQ(Lines(run.standardError), 1) << run.standardError;
    EXPECT_EQ(Snapshot(board.root.Path()), before);
  }
}

TEST(BatchCommands, ASecondInstanceIsRefused) {
  TestBoard board;
  WriteAreas(board);
  const int fd = ::open((board.prog + "/davazad.lck").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const auto before = Snapshot(board.root.Path());
  HeadlessRun run = Batch(board, {"sort", "files"});
  ::close(fd);
  EXPECT_EQ(run.status, exit_status::kBusy);
  EXPECT_EQ(run.standardError.rfind("davazad: das Board wird schon von einem anderen davazad bearbeitet", 0), 0u)
      << run.standardError;
  EXPECT_EQ(Lines(run.standardError), 1);
  EXPECT_EQ(Snapshot(board.root.Path()), before);
}

TEST(BoardProfile, NamesTheBoardWithHostPathsAndItsDrives) {
  TestBoard board;
  WriteAreas(board);
  TempDir config;
  WriteFileBytes(config / "davazad/zwei.conf", "");
  fs::create_directories(config / "davazad");
  WriteFileBytes(config / "davazad/zwei.conf",
                 "# Board zwei\nPB=" + board.pb + "\nZEP=" + board.prog + "\nDRIVES=C=" + board.root.Path() + "\n");
  WriteFileBytes(config / "davazad/kaputt.conf", "PB=/srv\nFARBE=blau\n");
  // The environment points elsewhere; the profile wins for what it names.
  std::map<std::string, std::string> elsewhere = {
      {"XDG_CONFIG_HOME", config.Path()}, {"PB", "C:\\NIRGENDS"}, {"DAVAZAD_DRIVES", "C=/"}};
  HeadlessRun run = Batch(board, {"--board", "zwei", "export", "2"}, elsewhere);
  EXPECT_EQ(run.status, 0) << run.standardError;
  EXPECT_EQ(ReadFileBytes(board.prog + "/pb-file.dir"), "C:\\FILES\\A2\r\n");

  run = Batch(board, {"export", "2", "--board", "kaputt"}, elsewhere);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.standardError,
            "davazad export: " + config / "davazad/kaputt.conf" +
                ", Zeile 2: \"FARBE=blau\" verstehe ich nicht (erlaubt: PB=, ZEP=, DRIVES=, DOSRUN=)\n");
}

// An archive whose FILE_ID.DIZ is empty has a description, as the menu has it: the
// file is listed with its name and a blank, and not refused.
TEST(BatchImport, AnEmptyDescriptionIsTakenAsTheMenuTakesIt) {
  TestBoard interactive, batch;
  WriteAreas(interactive, 1);
  WriteAreas(batch, 1);
  TempDir carrier;
  {
    TempDir stage;
    WriteFileBytes(stage / "FILE_ID.DIZ", "");
    WriteFileBytes(stage / "PROG.EXE", "MZ");
    fixture::ToolOptions in;
    in.workingDirectory = stage.Path();
    ASSERT_EQ(fixture::RunTool({"zip", "-q", carrier / "LEER.ZIP", "FILE_ID.DIZ", "PROG.EXE"}, in).status, 0);
  }
  HeadlessOptions options = interactive.Options();
  options.environment["DAVAZAD_DRIVES"] += ";F=" + carrier.Path();
  interactive.WriteSettings("F:\\", "", "1", "", "");
  HeadlessRun menu = RunHeadless("<Return>f<Return><Return>NN<Esc>Q", options);
  ASSERT_EQ(menu.status, 0) << menu.standardError;
  ASSERT_EQ(ReadFileBytes(interactive.pb + "/A1.BBS"), "LEER.ZIP \r\n");
  batch.WriteSettings("F:\\", "", "1", "", "");
  HeadlessRun run = Batch(batch, {"import", "1", carrier / "LEER.ZIP"},
                          {{"DAVAZAD_DRIVES", "C=" + batch.root.Path() + ";F=" + carrier.Path()}});
  EXPECT_EQ(run.status, 0) << run.standardError << run.standardOutput;
  EXPECT_EQ(ReadFileBytes(batch.pb + "/A1.BBS"), ReadFileBytes(interactive.pb + "/A1.BBS"));
}
