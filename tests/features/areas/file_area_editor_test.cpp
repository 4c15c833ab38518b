// The file-area editor run in-process on a real board in a temporary folder,
// driven by key scripts.
#include "features/areas/file_area_editor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "dos/dos_drives.h"
#include "dos/dos_identity.h"
#include "dos/dos_search.h"
#include "dos/dos_world.h"
#include "features/areas/area_list.h"
#include "features/areas/file_list_view.h"
#include "probo/file_list.h"
#include "support/headless.h"
#include "support/in_process.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "terminal/script_console.h"
#include "tests/probo/board_files.h"

namespace fs = std::filesystem;

namespace {

const std::string kEntry = "SPIEL.ZIP Ein Spiel\r\n+Zeile zwei\r\n+Zeile drei\r\n";
const std::string kOther = "ANDERE.ZIP Anderes\r\n";

class EditorTest : public ::testing::Test {
 protected:
  DosWorld dos;  // the test's own DOS world
  void SetUp() override {
    ASSERT_FALSE(InitDriveMap(dos, ("D=" + dir.Path()).c_str()).has_value());
    settings.proboDir = "D:\\PB\\";
    settings.copyPath = "D:\\COPY\\";
    for (const char* d : {"pb", "dl/spiele", "dl/tools", "dl/leer", "copy"}) fs::create_directories(dir / d);
    WriteAreaTable(dir / "pb/filecfg.pro", {{"Spiele", "D:\\PB\\SPIELE.BBS", "D:\\DL\\SPIELE"},
                                            {"Tools", "D:\\PB\\TOOLS.BBS", "D:\\DL\\TOOLS\\"},
                                            {"Leer", "D:\\PB\\LEER.BBS", "D:\\DL\\LEER"},
                                            {"Kaputt", "D:\\NIRGENDS\\FILE.BBS", "D:\\DL\\LEER"}});
    WriteFileBytes(dir / "pb/SPIELE.BBS", kEntry + kOther);
    WriteFileBytes(dir / "pb/TOOLS.BBS", "TOOL.ZIP Werkzeug\r\n");
    File("dl/spiele/SPIEL.ZIP", "spiel");
    File("dl/spiele/ANDERE.ZIP", "andere");
  }
  void TearDown() override { DeleteWorkCopy(dos); }

  void File(const std::string& relative, const std::string& bytes) {
    WriteFileBytes(dir / relative, bytes);
    const timespec times[2] = {{820000000, 5}, {820000000, 5}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / relative).c_str(), times, 0), 0);
  }
  // Runs the editor; 0 when it returned, else the exit status (3: keys used up).
  // Screens written by <dump> in the script are kept for ScreenHas.
  int Run(const std::string& keys) {
    UseScriptKeys("");
    fs::remove(dir / "dump.txt");
    InstallConsole(MakeScriptConsole(std::get<std::vector<ScriptStep>>(ParseKeyScript(keys)), dir / "dump.txt"));
    try {
      EditFileAreas(dos, settings, workCopyPath, areaList);
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    return 0;
  }
  // The text on the screen now or in a dump of the last run.
  bool ScreenHas(const std::string& text) {
    for (int row = 1; row <= 25; ++row)
      if (ScreenRow(row).find(text) != std::string::npos) return true;
    if (fs::exists(dir / "dump.txt"))
      for (const ScreenDump& dump : ParseDumps(ReadFileBytes(dir / "dump.txt")))
        for (const std::string& row : dump.rows)
          if (row.find(text) != std::string::npos) return true;
    return false;
  }
  std::string Bytes(const std::string& relative) { return ReadFileBytes(dir / relative); }

  TempDir dir;
  std::string workCopyPath = "D:\\COPY\\";  // the main loop's copy path handed to the editor
  Settings settings;
  AreaListPosition areaList;  // kept from one run of the editor to the next, as the main loop keeps it
};

TEST_F(EditorTest, MoveCarriesTheFileItsTimeAndAllThreeLines) {
  ASSERT_EQ(Run("<Return>   <Return><Down><Return>j<Esc>"), 0);
  EXPECT_EQ(Bytes("pb/TOOLS.BBS"), "TOOL.ZIP Werkzeug\r\n" + kEntry);
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kOther);
  EXPECT_FALSE(fs::exists(dir / "dl/spiele/SPIEL.ZIP"));
  EXPECT_EQ(Bytes("dl/tools/SPIEL.ZIP"), "spiel");
  struct stat st {};
  ASSERT_EQ(stat((dir / "dl/tools/SPIEL.ZIP").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 820000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 5);
}

TEST_F(EditorTest, MoveAnsweredNoOrRefusedChangesNothing) {
  struct Case {
    const char* name;
    std::string keys;
    std::string message;  // shown while the script ends
  };
  File("dl/tools/ANDERE.ZIP", "schon da");
  const std::vector<Case> cases = {
      {"answer N", "<Return>   <Return><Down><Return>n<Esc>", ""},
      {"target exists", "<Return><Down><Down><Down> <Return><Down><Return>j", "befindet bereits in"},
      {"same area", "<Return> <Return><Return><dump>", "sind geleich"},
      {"file vanished", "<Return> <Return><Down><Return>j", "befindet sich nicht in"},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "file vanished") fs::remove(dir / "dl/spiele/SPIEL.ZIP");
    areaList = {};
    const int status = Run(c.keys);
    if (!c.message.empty()) {
      EXPECT_EQ(status, 3) << c.name;
      EXPECT_TRUE(ScreenHas(c.message)) << c.name;
      Run("<Return><Esc><Esc>");  // close the box, leave the target list and the editor
    }
    EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther) << c.name;
    EXPECT_EQ(Bytes("pb/TOOLS.BBS"), "TOOL.ZIP Werkzeug\r\n") << c.name;
    EXPECT_EQ(Bytes("dl/tools/ANDERE.ZIP"), "schon da") << c.name;
    EXPECT_FALSE(fs::exists(dir / "dl/tools/SPIEL.ZIP")) << c.name;
  }
}

TEST_F(EditorTest, AFailedCopyOrListWriteIsReportedAndChangesNeitherList) {
  // Area 5's download directory or its list's folder is a read-only medium.
  for (const char* d : {"ro/dl", "ro/pb"}) fs::create_directories(dir / d);
  WriteAreaTable(dir / "pb/filecfg.pro", {{"Spiele", "D:\\PB\\SPIELE.BBS", "D:\\DL\\SPIELE"},
                                          {"Nur lesen", "D:\\RO\\PB\\FILE.BBS", "D:\\RO\\DL"}});
  WriteFileBytes(dir / "ro/pb/FILE.BBS", "ALT.ZIP alt\r\n");
  struct Case {
    const char* readOnly;
    const char* message;
    const char* cause;
  };
  for (const Case& c : {Case{"ro/dl", "Kann das File nicht kopieren nach", "Zugriff verweigert (schreibgeschützt?)"},
                        Case{"ro/pb", "Kann die file.bbs der Ziel-Area", "der Ordner ist schreibgeschützt"}}) {
    areaList = {};
    fs::permissions(dir / c.readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    const int status = Run("<Return>   <Return><Down><Return>j<dump><Return><Esc>");
    fs::permissions(dir / c.readOnly, fs::perms::owner_all);
    EXPECT_EQ(status, 0) << c.readOnly;
    EXPECT_TRUE(ScreenHas(c.message)) << c.readOnly;
    EXPECT_TRUE(ScreenHas(c.cause)) << c.readOnly;
    EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther) << c.readOnly;
    EXPECT_EQ(Bytes("ro/pb/FILE.BBS"), "ALT.ZIP alt\r\n") << c.readOnly;
    EXPECT_EQ(Bytes("dl/spiele/SPIEL.ZIP"), "spiel") << c.readOnly;
    EXPECT_FALSE(fs::exists(dir / "ro/dl/SPIEL.ZIP")) << c.readOnly;
  }
}

TEST_F(EditorTest, DeletePassAsksForExistingFilesAndDropsTheLines) {
  WriteFileBytes(dir / "pb/SPIELE.BBS", kEntry + kOther + "WEG.ZIP verschwunden\r\n");
  // Del on SPIEL.ZIP (J), ANDERE.ZIP (N) and WEG.ZIP (no file: no question).
  ASSERT_EQ(Run("<Return><Del><Down><Down><Del><Del><Return>jn<Esc>"), 0);
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), "+Zeile zwei\r\n+Zeile drei\r\n");
  EXPECT_FALSE(fs::exists(dir / "dl/spiele/SPIEL.ZIP"));
  EXPECT_TRUE(fs::exists(dir / "dl/spiele/ANDERE.ZIP"));
}

TEST_F(EditorTest, DeletePassEndedDuringItsQuestionLeavesTheOldListWhole) {
  EXPECT_EQ(Run("<Return><Del><Return>"), 3);  // the keys end at "jetzt löschen ?"
  EXPECT_TRUE(ScreenHas("jetzt l"));
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther);
  EXPECT_TRUE(fs::exists(dir / "dl/spiele/SPIEL.ZIP"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir / "pb")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SPIELE.BBS", "TOOLS.BBS", "filecfg.pro"}));
}

TEST_F(EditorTest, InsImportsFromTheAreaAndPutsTheCopyPathAndWorkingPlaceBack) {
  const std::string place = CurrentDrive(dos) + CurrentDirectory(dos);
  EXPECT_EQ(Run("<Down><Ins><dump><Esc><dump><Esc>"), 0);
  EXPECT_TRUE(ScreenHas("D:\\DL\\TOOLS\\"));
  EXPECT_EQ(workCopyPath, "D:\\COPY\\");
  EXPECT_EQ(CurrentDrive(dos) + CurrentDirectory(dos), place);
  // Back in the area list: Ins remembered nothing, so it opens on area 1.
  const std::vector<ScreenDump> dumps = ParseDumps(ReadFileBytes(dir / "dump.txt"));
  ASSERT_GE(dumps.size(), 2u);
  EXPECT_NE(dumps[1].Text(5, 6, 69).find("Areas"), std::string::npos);
  EXPECT_EQ(dumps[1].Attribute(7, 7), 0x3f);
}

TEST_F(EditorTest, MoveThenDeleteOnTheSameWorkCopy) {
  ASSERT_EQ(Run("<Return>   <Del><Return><Down><Return>jj<Esc>"), 0);
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), "");
  EXPECT_EQ(Bytes("pb/TOOLS.BBS"), "TOOL.ZIP Werkzeug\r\n" + kEntry);
  EXPECT_FALSE(fs::exists(dir / "dl/spiele/ANDERE.ZIP"));
}

TEST_F(EditorTest, NamesThatLeaveTheDirectoryAreNotFound) {
  File("dl/OPFER.ZIP", "bleibt");
  WriteFileBytes(dir / "pb/SPIELE.BBS", "..\\OPFER.ZIP boese\r\n");
  ASSERT_EQ(Run("<Return><Del><Return><Esc>"), 0);
  EXPECT_EQ(Bytes("dl/OPFER.ZIP"), "bleibt");
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), "");
  WriteFileBytes(dir / "pb/SPIELE.BBS", "..\\OPFER.ZIP boese\r\n");
  EXPECT_EQ(Run("<Return><F9>"), 3);
  EXPECT_TRUE(ScreenHas("nicht gefunden"));
  EXPECT_FALSE(fs::exists(dir / "copy/OPFER.ZIP"));
}

TEST_F(EditorTest, CopyToTheCopyPathReportsEachResult) {
  WriteFileBytes(dir / "pb/SPIELE.BBS", kEntry + kOther + " ohne Namen\r\n");
  EXPECT_EQ(Run("<Return><F9><dump>"), 3);
  EXPECT_TRUE(ScreenHas("hat scheinbar geklappt"));
  EXPECT_EQ(Bytes("copy/SPIEL.ZIP"), "spiel");
  EXPECT_EQ(Run("<Return><F9><Return><F9>"), 3);
  EXPECT_TRUE(ScreenHas("befindet bereits in"));
  EXPECT_TRUE(ScreenHas("D:\\COPY\\"));
  EXPECT_EQ(Run("<Return><End><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up><F9>"), 3);
  EXPECT_TRUE(ScreenHas("File: "));
  EXPECT_TRUE(ScreenHas("nicht gefunden"));
  // The list and the marks stay.
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther + " ohne Namen\r\n");
}

TEST_F(EditorTest, ACopyPathThatCannotBeIsANoticeWithItsCause) {
  // On a drive that no mapping holds, longer than a path can be, in a folder
  // that is not there: each F9 says why, and the view goes on to the next key.
  const struct {
    std::string copyPath;
    std::string cause;
  } cases[] = {{"Q:\\", "Abbruch: Pfad nicht gefunden"},
               {"D:\\" + std::string(300, 'x') + "\\", "Abbruch: der Name ist zu lang"},
               {"D:\\FEHLT\\", "Abbruch: nicht vorhanden"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copyPath.substr(0, 12));
    settings.copyPath = c.copyPath;
    EXPECT_EQ(Run("<Return><F9><dump><Return><F9><dump><Return>"), 3);
    const auto dumps = ParseDumps(Bytes("dump.txt"));
    ASSERT_GE(dumps.size(), 2u);
    for (int k : {0, 1}) {
      EXPECT_TRUE(std::any_of(dumps[k].rows.begin(), dumps[k].rows.end(), [&](const std::string& row) {
        return row.find(c.cause) != std::string::npos;
      })) << k;
    }
    EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther);
  }
}

TEST_F(EditorTest, MissingListIsCreatedEmptyAndABadPathIsReported) {
  EXPECT_EQ(Run("<Down><Down><Return>"), 3);
  EXPECT_TRUE(fs::exists(dir / "pb/LEER.BBS"));
  EXPECT_EQ(Bytes("pb/LEER.BBS"), "");
  for (int row = 4; row <= 22; ++row) EXPECT_EQ(ScreenRow(row), std::string(80, ' ')) << row;
  areaList = {};
  EXPECT_EQ(Run("<End><Return>"), 3);
  EXPECT_TRUE(ScreenHas("Da stimmt was nicht mit dem"));
  EXPECT_EQ(Run("<End><Return><Return><Esc>"), 0);
}

TEST_F(EditorTest, ViewShowsMarksInTheirColoursAndReturnCodes) {
  EXPECT_EQ(Run("<Return>  <Del><Up>"), 3);
  EXPECT_EQ(AttributeAt(4, 1), 0x0e);  // "*" line: 14 on 0
  EXPECT_EQ(AttributeAt(5, 1), 0x0e);
  EXPECT_EQ(AttributeAt(6, 1), 0x7c);  // "#" under the bar: 12 on 7
  EXPECT_EQ(AttributeAt(7, 1), 0x07);  // unmarked: 7 on 0
  EXPECT_EQ(Run("<Return><Down>"), 3);
  EXPECT_EQ(AttributeAt(5, 1), 0x3f);  // bar on an unmarked line: 15 on 3
  EXPECT_EQ(Run("<Return> <Up>"), 3);
  EXPECT_EQ(AttributeAt(4, 1), 0x4e);  // bar on a "*" line: 14 on 4
  EXPECT_EQ(AttributeAt(3, 1), 0x71);  // border 1 on 7
  // Space on a "#" line and Del on a "*" line change nothing and do not move.
  EXPECT_EQ(Run("<Return><Del><Up> "), 3);
  EXPECT_EQ(AttributeAt(4, 1), 0x7c);
  EXPECT_EQ(Run("<Return> <Up><Del>"), 3);
  EXPECT_EQ(AttributeAt(4, 1), 0x4e);

  struct Case {
    std::string keys;
    bool toMove, toDelete;
  };
  for (const Case& c : {Case{"<Return><Return>", false, false}, Case{"<Return><Esc>", false, false},
                        Case{"<Return>     <Up> <Up><Up><Up> <Return>", true, false},
                        Case{"<Return><Del><Return>", false, true}, Case{"<Return> <Del><Return>", true, true}}) {
    UseScriptKeys(c.keys);
    // The file list view alone, on area 1's list.
    FileListMarks marks;
    try {
      SelectArea(dos, settings.proboDir, areaList);
      marks = ShowFileList(dos, settings, "D:\\PB\\SPIELE.BBS", "D:\\DL\\SPIELE\\");
    } catch (const ProgramExit&) {
      ADD_FAILURE() << c.keys;
    }
    EXPECT_EQ(marks.toMove, c.toMove) << c.keys;
    EXPECT_EQ(marks.toDelete, c.toDelete) << c.keys;
    EXPECT_EQ(FileExists(dos, WorkCopyFile(dos)), c.keys != "<Return><Esc>") << c.keys;
  }
  // Looking and marking write nothing: the work copy comes with Return.
  DeleteWorkCopy(dos);
  EXPECT_EQ(Run("<Return>  <Del><PgDn><End>"), 3);
  EXPECT_FALSE(FileExists(dos, WorkCopyFile(dos)));
}

TEST_F(EditorTest, ExternalEditorRunsOnTheListAndTheViewReloads) {
  // A small editor script that appends a line to the file it is given.
  WriteFileBytes(dir / "edit.sh", "#!/bin/sh\nprintf 'NEU.ZIP vom Editor\\r\\n' >> \"$1\"\n");
  fs::permissions(dir / "edit.sh", fs::perms::owner_all);
  settings.externalEditor = "D:\\edit.sh";
  EXPECT_EQ(Run("<Return> <F10>"), 3);
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther + "NEU.ZIP vom Editor\r\n");
  EXPECT_TRUE(ScreenHas("NEU.ZIP vom Editor"));
  EXPECT_EQ(AttributeAt(4, 1), 0x3f);  // the mark is gone, the bar is back on line 1
  settings.externalEditor = "D:\\FEHLT.EXE";
  EXPECT_EQ(Run("<Return><F10><dump>"), 3);
  EXPECT_TRUE(ScreenHas("Kann den externen Editor"));
}

TEST_F(EditorTest, MissingAreaTableIsReported) {
  fs::remove(dir / "pb/filecfg.pro");
  EXPECT_EQ(Run(""), 3);
  EXPECT_TRUE(ScreenHas("Kann die FileCfg.pro nicht finden."));
}

}  // namespace

namespace {

// A file in the source area that cannot be removed, made so for real and undone
// afterwards.
struct StuckFile {
  const char* name;
  std::function<void(const std::string& folder, const std::string& file)> make;
  std::function<void(const std::string& folder, const std::string& file)> undo;
};

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::vector<StuckFile> StuckFiles() {
  return {
      {"read-only file", [](auto&, auto& file) { fs::permissions(file, fs::perms::owner_read); },
       [](auto&, auto& file) { fs::permissions(file, fs::perms::owner_all); }},
      {"immutable file", [](auto&, auto& file) { ASSERT_EQ(Shell("chattr +i '" + file + "'"), 0); },
       [](auto&, auto& file) { Shell("chattr -i '" + file + "'"); }},
      {"read-only folder",
       [](auto& folder, auto&) { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); },
       [](auto& folder, auto&) { fs::permissions(folder, fs::perms::owner_all); }},
      {"read-only mount",
       [](auto& folder, auto&) {
         ASSERT_EQ(Shell("mount --bind '" + folder + "' '" + folder + "' && mount -o remount,bind,ro '" + folder + "'"),
                   0);
       },
       [](auto& folder, auto&) { Shell("umount '" + folder + "'"); }},
  };
}

}  // namespace

TEST_F(EditorTest, AFileThatCannotBeDeletedKeepsItsEntry) {
  for (const StuckFile& stuck : StuckFiles()) {
    areaList = {};
    stuck.make(dir / "dl/spiele", dir / "dl/spiele/SPIEL.ZIP");
    const int status = Run("<Return><Del><Del><Del><Return>j<dump><Return><Esc>");
    stuck.undo(dir / "dl/spiele", dir / "dl/spiele/SPIEL.ZIP");
    EXPECT_EQ(status, 0) << stuck.name;
    EXPECT_TRUE(ScreenHas("sich nicht l")) << stuck.name;
    EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther) << stuck.name;
    EXPECT_EQ(Bytes("dl/spiele/SPIEL.ZIP"), "spiel") << stuck.name;
  }
}

TEST_F(EditorTest, AMoveWhoseSourceCannotBeRemovedIsUndone) {
  for (const StuckFile& stuck : StuckFiles()) {
    areaList = {};
    stuck.make(dir / "dl/spiele", dir / "dl/spiele/SPIEL.ZIP");
    const int status = Run("<Return>   <Return><Down><Return>j<dump><Return><Esc>");
    stuck.undo(dir / "dl/spiele", dir / "dl/spiele/SPIEL.ZIP");
    EXPECT_EQ(status, 0) << stuck.name;
    EXPECT_TRUE(ScreenHas("nicht verschieben,")) << stuck.name;
    EXPECT_TRUE(ScreenHas("es bleibt, wo es war.")) << stuck.name;
    EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther) << stuck.name;
    EXPECT_EQ(Bytes("pb/TOOLS.BBS"), "TOOL.ZIP Werkzeug\r\n") << stuck.name;
    EXPECT_EQ(Bytes("dl/spiele/SPIEL.ZIP"), "spiel") << stuck.name;
    EXPECT_FALSE(fs::exists(dir / "dl/tools/SPIEL.ZIP")) << stuck.name;
  }
}

TEST_F(EditorTest, MovedAndRemainingLinesTravelWhole) {
  const std::string moved = "SPIEL.ZIP " + std::string(200, 'a') + "\r\n+zwei\r\n";
  const std::string stays = "ANDERE.ZIP " + std::string(200, 'b') +
                            "\r\n\x1a"
                            "alt\r\n";
  WriteFileBytes(dir / "pb/SPIELE.BBS", moved + stays);
  ASSERT_EQ(Run("<Return>  <Return><Down><Return>j<Esc>"), 0);
  EXPECT_EQ(Bytes("pb/TOOLS.BBS"), "TOOL.ZIP Werkzeug\r\n" + moved);
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), stays);
}

namespace {

// Environment entries set for one test and put back afterwards.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const std::string& value) {
    Save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void Unset(const std::string& name) {
    Save(name);
    ::unsetenv(name.c_str());
  }

 private:
  void Save(const std::string& name) {
    for (const auto& entry : saved_)
      if (entry.first == name) return;
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// An umlaut line in CP437: "Größe".
const std::string kUmlautList =
    "GROSS.ZIP Gr\x94\xe1"
    "e\r\n" +
    kOther;

}  // namespace

TEST_F(EditorTest, AHostEditorEditsTheListInTheUsersLocale) {
  ScopedEnvironment environment;
  environment.Set("LC_ALL", "C.UTF-8");
  environment.Unset("VISUAL");
  TempDir bin;
  environment.Set("PATH", bin.Path() + ":" + std::getenv("PATH"));
  struct Case {
    std::string setting;  // how the editor is named; "" through $EDITOR
    std::string edit;     // what the editor does to its file, $1
    std::string list;     // the list afterwards
    std::string notice;   // a text on the screen afterwards, if any
  } cases[] = {
      // The editor sees UTF-8: its pattern with umlauts matches; the list gets CP437.
      {"D:\\edit.sh", "sed -i 's/Größe/Maße/' \"$1\"",
       "GROSS.ZIP Ma\xe1"
       "e\r\n" +
           kOther,
       ""},
      {dir / "edit.sh", "sed -i 's/Größe/Größe: 5/' \"$1\"",
       "GROSS.ZIP Gr\x94\xe1"
       "e: 5\r\n" +
           kOther,
       ""},
      // A character CP437 lacks is named, and the list stays as it was.
      {"listedit", "sed -i 's/Größe/5 €/' \"$1\"", kUmlautList, "Das Zeichen U+20AC gibt es"},
      {"", "printf 'NEU.ZIP \\342\\230\\272 frei\\r\\n' >> \"$1\"", kUmlautList + "NEU.ZIP \x01 frei\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    for (const std::string& file : {dir / "edit.sh", bin / "listedit"}) {
      WriteFileBytes(file, "#!/bin/sh\n" + c.edit + "\n");
      fs::permissions(file, fs::perms::owner_all);
    }
    WriteFileBytes(dir / "pb/SPIELE.BBS", kUmlautList);
    settings.externalEditor = c.setting;
    environment.Set("EDITOR", "listedit");
    EXPECT_EQ(Run("<Return><F10>"), 3);
    EXPECT_EQ(Bytes("pb/SPIELE.BBS"), c.list);
    if (!c.notice.empty()) {
      EXPECT_TRUE(ScreenHas(c.notice));
    }
  }
}

TEST_F(EditorTest, LinesAHostEditorEndsWithALineFeedComeBackWithCrLf) {
  // Readers take a lone LF as part of a line: every line the editor wrote ends
  // with CR LF in the list, and a Ctrl-Z with what follows it stays as it was.
  const std::string list = "GROSS.ZIP gross\r\n" + kOther;
  struct Case {
    std::string edit;    // what the editor does to its file, $1
    std::string before;  // the list it is given
    std::string after;   // the list afterwards
  } cases[] = {
      {"printf 'NEU.ZIP neu\\n' >> \"$1\"", list, list + "NEU.ZIP neu\r\n"},
      {"sed -i '1a NEU.ZIP mitten' \"$1\"", list, "GROSS.ZIP gross\r\nNEU.ZIP mitten\r\n" + kOther},
      {"sed -i 's/gross/klein/' \"$1\"", "GROSS.ZIP gross\nA.ZIP a\r\n", "GROSS.ZIP klein\r\nA.ZIP a\r\n"},
      {"sed -i 's/ a/ b/' \"$1\"", "A.ZIP a\r\n\x1a\nrest\n", "A.ZIP b\r\n\x1a\nrest\n"},
  };
  settings.externalEditor = "D:\\edit.sh";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    WriteFileBytes(dir / "edit.sh", "#!/bin/sh\n" + c.edit + "\n");
    fs::permissions(dir / "edit.sh", fs::perms::owner_all);
    WriteFileBytes(dir / "pb/SPIELE.BBS", c.before);
    EXPECT_EQ(Run("<Return><F10>"), 3);
    EXPECT_EQ(Bytes("pb/SPIELE.BBS"), c.after);
  }
}

TEST_F(EditorTest, AListTheEditorLeavesAloneOrTurnsToLineFeedsAloneIsNotRewritten) {
  for (const char* edit : {"touch \"$1\"", "sed -i 's/\\r$//' \"$1\""}) {
    SCOPED_TRACE(edit);
    WriteFileBytes(dir / "edit.sh", std::string("#!/bin/sh\n") + edit + "\n");
    fs::permissions(dir / "edit.sh", fs::perms::owner_all);
    WriteFileBytes(dir / "pb/SPIELE.BBS", kUmlautList);
    const FileIdentity before = IdentityOf(dos, "D:\\PB\\SPIELE.BBS");
    settings.externalEditor = "D:\\edit.sh";
    EXPECT_EQ(Run("<Return><F10>"), 3);
    EXPECT_EQ(IdentityOf(dos, "D:\\PB\\SPIELE.BBS"), before);
  }
}

TEST_F(EditorTest, AListWrittenByAnotherWhileTheEditorRanKeepsTheirText) {
  const std::string list = dir / "pb/SPIELE.BBS";
  WriteFileBytes(dir / "edit.sh",
                 "#!/bin/sh\necho 'X.ZIP mein' >> \"$1\"\nprintf 'Y.ZIP fremd\\r\\n' > '" + list + "'\n");
  fs::permissions(dir / "edit.sh", fs::perms::owner_all);
  settings.externalEditor = "D:\\edit.sh";
  EXPECT_EQ(Run("<Return><F10>"), 3);
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), "Y.ZIP fremd\r\n");
  EXPECT_TRUE(ScreenHas("Die Liste wurde inzwischen"));
}

TEST_F(EditorTest, ADosEditorGetsTheCp437ListItself) {
  ScopedEnvironment environment;
  TempDir bin;
  WriteFileBytes(bin / "dosrun", "#!/bin/sh\necho \"$2\" > '" + dir / "args.txt" + "'\ncp \"$2\" '" + dir / "seen.bin" +
                                     "'\nprintf 'NEU.ZIP dos\\r\\n' >> \"$2\"\n");
  fs::permissions(bin / "dosrun", fs::perms::owner_all);
  environment.Set("DAVAZAD_DOSRUN", bin / "dosrun");
  WriteFileBytes(dir / "EDIT.EXE", "MZ\x90");
  WriteFileBytes(dir / "pb/SPIELE.BBS", kUmlautList);
  settings.externalEditor = "D:\\EDIT.EXE";
  EXPECT_EQ(Run("<Return><F10>"), 3);
  EXPECT_EQ(Bytes("seen.bin"), kUmlautList);
  EXPECT_EQ(Bytes("args.txt"), dir / "pb/SPIELE.BBS\n");
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kUmlautList + "NEU.ZIP dos\r\n");
}

TEST_F(EditorTest, AnEditorThatNamesNothingIsTheNoticeNotTheEnd) {
  ScopedEnvironment environment;
  environment.Unset("VISUAL");
  environment.Unset("EDITOR");
  environment.Unset("DAVAZAD_DOSRUN");
  TempDir noPrograms;  // neither sensible-editor nor editor
  environment.Set("PATH", noPrograms.Path());
  WriteFileBytes(dir / "EDIT.EXE", "MZ\x90");
  // Empty with no editor in the environment or on PATH, a drive that is not mapped,
  // a name found nowhere, a DOS program without a runner. The notice says what
  // names an editor.
  for (const char* setting : {"", "Q:\\EDIT.EXE", "keineditor", "D:\\EDIT.EXE"}) {
    SCOPED_TRACE(setting);
    settings.externalEditor = setting;
    EXPECT_EQ(Run("<Return><F10><dump>"), 3);
    EXPECT_TRUE(ScreenHas("Kann den externen Editor"));
    EXPECT_TRUE(ScreenHas("Setup (externer Editor), VISUAL, EDITOR"));
    EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther);
  }
}

// With no setting and no VISUAL or EDITOR, the editor is the one Debian names: the
// user's choice through the real sensible-editor (select-editor's
// ~/.selected_editor), else the system's editor alternative.
TEST_F(EditorTest, WithoutSettingOrVariablesDebiansEditorEdits) {
  ScopedEnvironment environment;
  environment.Unset("VISUAL");
  environment.Unset("EDITOR");
  environment.Unset("SELECTED_EDITOR");
  environment.Set("LC_ALL", "C.UTF-8");
  settings.externalEditor = "";
  TempDir home, alternatives;
  environment.Set("HOME", home.Path());
  auto editorScript = [&](const std::string& path, const std::string& line) {
    WriteFileBytes(path, "#!/bin/sh\nprintf '" + line + "\\r\\n' >> \"$1\"\n");
    fs::permissions(path, fs::perms::owner_all);
  };

  if (::access("/usr/bin/sensible-editor", X_OK) == 0) {
    editorScript(home / "gewaehlt.sh", "GEWAEHLT.ZIP von select-editor");
    WriteFileBytes(home / ".selected_editor", "SELECTED_EDITOR=\"" + home / "gewaehlt.sh" + "\"\n");
    environment.Set("PATH", "/usr/bin:/bin");
    EXPECT_EQ(Run("<Return><F10>"), 3);
    EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther + "GEWAEHLT.ZIP von select-editor\r\n");
  } else {
    ADD_FAILURE() << "sensible-editor (sensible-utils) is not installed";
  }

  WriteFileBytes(dir / "pb/SPIELE.BBS", kEntry + kOther);
  editorScript(home / "system.sh", "SYSTEM.ZIP vom Editor des Systems");
  fs::create_symlink(home / "system.sh", alternatives / "editor");
  environment.Set("PATH", alternatives.Path());
  EXPECT_EQ(Run("<Return><F10>"), 3);
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), kEntry + kOther + "SYSTEM.ZIP vom Editor des Systems\r\n");
}

TEST_F(EditorTest, ALongListShowsItsEndAndDeletesThereThroughTheWorkCopy) {
  // Lines over several reads of the list; the last file is deleted from the end.
  std::string list;
  for (int i = 1; i <= 6000; ++i) list += "+ Beschreibung " + std::to_string(i) + std::string(40, '.') + "\r\n";
  WriteFileBytes(dir / "pb/SPIELE.BBS", list + "LETZTE.ZIP am Ende\r\n");
  WriteFileBytes(dir / "dl/spiele/LETZTE.ZIP", "x");
  EXPECT_EQ(Run("<Return><End><Up><dump><Del><Return>J"), 3);
  EXPECT_TRUE(ScreenHas("LETZTE.ZIP am Ende"));
  EXPECT_TRUE(ScreenHas("+ Beschreibung 5984."));
  EXPECT_FALSE(ScreenHas("+ Beschreibung 5983."));
  EXPECT_FALSE(fs::exists(dir / "dl/spiele/LETZTE.ZIP"));
  EXPECT_EQ(Bytes("pb/SPIELE.BBS"), list);
}
