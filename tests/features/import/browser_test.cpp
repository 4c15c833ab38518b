#include "features/import/browser.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <variant>

#include "dos/dos_drives.h"
#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_world.h"
#include "features/import/directory_list.h"
#include "screen/status_line.h"
#include "support/headless.h"
#include "support/in_process.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "terminal/script_console.h"

namespace fs = std::filesystem;

namespace {

std::uint16_t DosDate(int day, int month, int year) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
std::uint16_t DosTime(int hours, int minutes, int seconds) {
  return static_cast<std::uint16_t>((hours << 11) | (minutes << 5) | (seconds / 2));
}

// Keys from script; dumps (and the sound counts) go to dumpPath.
void UseKeysWithDump(const std::string& script, const std::string& dumpPath) {
  UseScriptKeys("");
  InstallConsole(MakeScriptConsole(std::get<std::vector<ScriptStep>>(ParseKeyScript(script)), dumpPath));
}

int TonesSoFar(const std::string& dumpPath) {
  TheConsole().Finish(0);
  std::vector<ScreenDump> dumps = ParseDumps(ReadFileBytes(dumpPath));
  return dumps.empty() ? -1 : dumps.back().tones;
}

void SetModified(const std::string& path, int year, int month, int day, int hours, int minutes) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hours;
  t.tm_min = minutes;
  t.tm_isdst = -1;
  std::time_t when = std::mktime(&t);
  struct timeval times[2] = {{when, 0}, {when, 0}};
  utimes(path.c_str(), times);
}

std::string ShellWord(const std::string& text) { return "'" + text + "'"; }

std::int64_t ModifiedSeconds(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mtime;
}

}  // namespace

TEST(DirectoryList, FileEntryColumns) {
  struct Case {
    std::uint64_t size;
    std::uint16_t date, time;
    std::string columns14to40;
  } cases[] = {
      {12345678, DosDate(3, 1, 2001), DosTime(14, 5, 30), "  12345678  03.01.01  14:05"},
      {0, DosDate(31, 12, 1999), DosTime(9, 7, 0), "         0  31.12.99  09:07"},
      {4294967296ULL, DosDate(1, 1, 1980), DosTime(0, 0, 0), "4294967296  01.01.80  00:00"},
  };
  for (const auto& c : cases) {
    FoundEntry e;
    e.size = c.size;
    e.dosDate = c.date;
    e.dosTime = c.time;
    EXPECT_EQ(FormatFileEntry(e), c.columns14to40) << c.size;
  }
}

TEST(DirectoryList, ShellSortOrdersBytewise) {
  std::vector<std::vector<std::string>> cases = {
      {},
      {"ONE"},
      {"ZETA", "ALPHA", "MID", "BETA", "ALPHA", "\x84RGER", "README.TXT", "READ.ME", "_X", "1ST"},
      {"E", "D", "C", "B", "A", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q"},
  };
  for (auto list : cases) {
    std::vector<std::string> expected = list;
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                          [](char x, char y) { return (unsigned char)x < (unsigned char)y; });
    });
    SortEntries(list, static_cast<int>(list.size()));
    EXPECT_EQ(list, expected);
  }
  // Only entries 1 to count are sorted.
  std::vector<std::string> partial = {"C", "B", "A"};
  SortEntries(partial, 2);
  EXPECT_EQ(partial, (std::vector<std::string>{"B", "C", "A"}));
}

TEST(DirectoryList, DriveLimitIsTheLastPositiveNumber) {
  struct Case {
    const char* text;
    int limit;
  } cases[] = {{"", 12},        {"0\r\n5\r\n", 5}, {"5,0", 5}, {"3, 7 ,0,-2", 7},
               {"abc\r\n", 12}, {"0", 12},         {"30", 30}, {"4\r\nx\r\n", 4}};
  for (const auto& c : cases) EXPECT_EQ(DriveLimitOf(c.text), c.limit) << c.text;
}

// The browser's two lists: rows 8 to 20, at column 10 40 wide and at column 59 12 wide.
constexpr PickListPlace kFileRows{.top = 8, .bottom = 20, .column = 10, .width = 40};
constexpr PickListPlace kDirectoryRows{.top = 8, .bottom = 20, .column = 59, .width = 12};

TEST(DirectoryList, PickEntryKeys) {
  // 30 entries: A01..A10, B11..B20, C21..C30.
  std::vector<std::string> list;
  for (int i = 1; i <= 30; ++i) list.push_back(std::string(1, "ABC"[(i - 1) / 10]) + std::to_string(100 + i).substr(1));
  struct Case {
    const char* keys;
    std::string result;
    int firstShown;  // entry shown on row 8
  } cases[] = {
      {"<Return>", "A01", 1},
      {"<Down><Down><Return>", "A03", 1},
      {"<Up><Return>", "C30", 18},
      {"<End><Down><Return>", "A01", 1},
      {"<PgDn><Return>", "B14", 14},
      {"<PgDn><PgDn><Return>", "B18", 18},
      {"<PgDn><PgDn><PgDn><Return>", "C30", 18},
      {"<End><PgUp><Return>", "B17", 5},
      {"<End><PgUp><PgUp><Return>", "B13", 1},
      {"<PgUp><Return>", "A01", 1},
      {"<End><Home><Return>", "A01", 1},
      {"c<Return>", "C21", 18},
      {"b<Return>", "B11", 1},
      {"bb<Return>", "B12", 1},
      {"<PgDn>b<Return>", "B15", 14},
      {"<End>a<Return>", "A01", 1},
      {"x<Return>", "A01", 1},
      {"<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Return>", "B14", 2},
  };
  for (const auto& c : cases) {
    UseScriptKeys(c.keys);
    const PickedEntry picked = PickEntry(list, 30, kFileRows, PickVariant::kFileList);
    EXPECT_EQ(picked.entry, c.result) << c.keys;
    EXPECT_EQ(picked.end, PickEnd::kChosen) << c.keys;
    EXPECT_EQ(ScreenText(8, 11, 3), list[c.firstShown - 1]) << c.keys;
  }
}

TEST(DirectoryList, PickEntryBarEndingsAndClick) {
  TempDir dir;
  const std::vector<std::string> list = {"ALPHA", "ANT", "DELTA"};
  struct Case {
    const char* keys;
    PickVariant variant;
    std::string result;
    PickEnd end;
    int tones;
  } cases[] = {
      {"<Down>a<Return>", PickVariant::kFileList, "ALPHA", PickEnd::kChosen, 0},
      {"<Down>d<Return>", PickVariant::kFileList, "DELTA", PickEnd::kChosen, 0},
      {"<Down>x<Return>", PickVariant::kFileList, "ANT", PickEnd::kChosen, 0},
      {"<Esc>", PickVariant::kFileList, "", PickEnd::kEscape, 0},
      {"<Tab>", PickVariant::kFileList, "", PickEnd::kTab, 0},
      {"<Down><S-F9>", PickVariant::kFileList, "ANT", PickEnd::kRenewDate, 0},
      {"<S-F8>", PickVariant::kFileList, "ALPHA", PickEnd::kShowPicture, 0},
      {"<End><S-F8>", PickVariant::kFileList, "", PickEnd::kShowPicture, 0},
      // The directory list knows neither Shift-F8 nor Shift-F9.
      {"<S-F8><F1>-<Return>", PickVariant::kDirectoryList, "ALPHA", PickEnd::kChosen, 3},
      {"<S-F9><Tab>", PickVariant::kDirectoryList, "", PickEnd::kTab, 1},
  };
  for (const auto& c : cases) {
    UseKeysWithDump(c.keys, dir / "dump");
    const PickedEntry picked = PickEntry(list, 13, kDirectoryRows, c.variant);
    EXPECT_EQ(picked.entry, c.result) << c.keys;
    EXPECT_EQ(picked.end, c.end) << c.keys;
    EXPECT_EQ(TonesSoFar(dir / "dump"), c.tones) << c.keys;
    fs::remove(dir / "dump");
  }
}

TEST(DirectoryList, PickEntryDrawsRowsAndBar) {
  UseScriptKeys("<Down>");
  EXPECT_THROW(PickEntry({"ALPHA", "ANT"}, 13, kFileRows, PickVariant::kFileList), ProgramExit);
  EXPECT_EQ(ScreenText(8, 10, 7), " ALPHA ");
  EXPECT_EQ(AttributeAt(8, 10), 0x70);
  EXPECT_EQ(AttributeAt(9, 10), 0x7E);
  EXPECT_EQ(AttributeAt(9, 51), 0x7E);
  EXPECT_EQ(AttributeAt(9, 52), 0x07);  // outside the list
  EXPECT_EQ(ScreenText(20, 10, 42), std::string(42, ' '));
}

// ---- the browser on real directories ----------------------------------------

namespace {

struct Board {
  TempDir c;            // C:
  TempDir f;            // F:, the CD
  std::string missing;  // G: mapped to a folder that does not exist

  explicit Board(DosWorld& dos) {
    missing = c / "no-such-folder";
    fs::create_directories(f / "GAMES/UTIL");
    fs::create_directories(f / "OLD.DIR");
    WriteFileBytes(f / "README.TXT", "read me\r\n");
    WriteFileBytes(f / "BIG.ZIP", "");
    fs::resize_file(f / "BIG.ZIP", 12345678);
    WriteFileBytes(f / "EMPTY.DAT", "");
    WriteFileBytes(f / "GAMES/DOOM.ZIP", "doom");
    WriteFileBytes(f / "GAMES/UTIL/TOOL.ARJ", "tool");
    WriteFileBytes(f / "OLD.DIR/INSIDE.TXT", "x");
    WriteFileBytes(f / "a long name.txt", "long");
    SetModified(f / "README.TXT", 2001, 1, 3, 14, 5);
    SetModified(f / "EMPTY.DAT", 1999, 12, 31, 9, 7);
    std::string map = "C=" + c.Path() + ";F=" + f.Path() + ";G=" + missing;
    EXPECT_FALSE(InitDriveMap(dos, map.c_str()).has_value());
    ChangeDirectory(dos, "C:\\");
  }
  ~Board() {
    std::error_code ec;
    fs::current_path("/", ec);
  }
};

struct Browse {
  std::string path;
  std::string chosen;
  bool escaped = false;
};

Browse RunBrowser(DosWorld& dos, const std::string& start, const std::string& keys,
                  const std::string& pictureViewer = "") {
  UseScriptKeys(keys);
  Browse b;
  b.path = start;
  const BrowsedFile browsed = BrowseFiles(dos, b.path, pictureViewer);
  b.chosen = browsed.chosen;
  b.escaped = browsed.escaped;
  return b;
}

}  // namespace

TEST(Browser, ReadsDrivesParentDirectoriesAndFiles) {
  DosWorld dos;
  Board board(dos);
  std::vector<std::string> directories, files;
  int directoryCount = 0, fileCount = 0;
  std::string path = "F:\\GAMES";
  ReadDirectory(dos, path, "*.*", directories, files, directoryCount, fileCount);
  EXPECT_EQ(path, "F:\\GAMES\\");
  ASSERT_EQ(directoryCount, 9);  // A: to G:, "..", UTIL
  EXPECT_EQ(directories[0], "A:" + std::string(40, ' '));
  EXPECT_EQ(directories[6], "G:" + std::string(40, ' '));
  EXPECT_EQ(directories[7], "..");
  EXPECT_EQ(directories[8], "UTIL" + std::string(27, ' '));
  ASSERT_EQ(fileCount, 1);
  EXPECT_EQ(files[0].substr(0, 13), "DOOM.ZIP     ");
  EXPECT_EQ(files[0].size(), 40u);

  path = "F:\\";
  ReadDirectory(dos, path, "*.*", directories, files, directoryCount, fileCount);
  EXPECT_EQ(std::count(directories.begin(), directories.end(), ".."), 0) << "a root has no parent entry";
  SortEntries(files, fileCount);
  ASSERT_EQ(fileCount, 4);
  EXPECT_EQ(files[1].substr(0, 25), "BIG.ZIP        12345678  ");
  EXPECT_EQ(files[2], "EMPTY.DAT             0  31.12.99  09:07");
  EXPECT_EQ(files[3], "README.TXT            9  03.01.01  14:05");
  EXPECT_EQ(files[0][0], 'A') << "a host name that is not 8.3 shows its alias";
  EXPECT_NE(files[0].substr(0, 12).find('~'), std::string::npos) << files[0];

  // Hidden files are left out, read-only ones listed; another mask lists only its files.
  WriteFileBytes(board.f / ".hidden", "h");
  chmod((board.f / "EMPTY.DAT").c_str(), 0444);
  for (const char* mask : {"*.*", "*.ZIP"}) {
    ReadDirectory(dos, path, mask, directories, files, directoryCount, fileCount);
    SortEntries(files, fileCount);
    std::vector<std::string> names;
    for (const std::string& entry : files) names.push_back(entry.substr(0, 13));
    EXPECT_EQ(directoryCount, 9) << mask;  // A: to G:, GAMES, OLD.DIR
    if (std::string(mask) == "*.*")
      EXPECT_EQ(names.size(), 4u) << mask;
    else
      EXPECT_EQ(names, (std::vector<std::string>{"BIG.ZIP      "})) << mask;
  }
  chmod((board.f / "EMPTY.DAT").c_str(), 0644);
}

TEST(Browser, DriveLimitFileBoundsTheProbe) {
  DosWorld dos;
  Board board(dos);
  struct Case {
    const char* limitFile;  // in the current directory; nullptr: none
    int drives;
  } cases[] = {{nullptr, 7}, {"0\r\n5\r\n", 3}, {"6", 6}, {"2", 2}, {"12", 7}};
  for (const auto& c : cases) {
    fs::remove(board.c / "dsreq.lwk");
    if (c.limitFile) WriteFileBytes(board.c / "dsreq.lwk", c.limitFile);
    std::vector<std::string> directories, files;
    int directoryCount = 0, fileCount = 0;
    std::string path = "C:\\";
    ReadDirectory(dos, path, "*.*", directories, files, directoryCount, fileCount);
    EXPECT_EQ(directoryCount, c.drives) << (c.limitFile ? c.limitFile : "none");
  }
}

TEST(Browser, ScreenShowsHeaderFilesAndDirectoryPreview) {
  DosWorld dos;
  Board board(dos);
  UseScriptKeys("<dump>");
  std::string path = "F:\\";
  EXPECT_THROW(BrowseFiles(dos, path, ""), ProgramExit);
  EXPECT_EQ(ScreenText(5, 7, 12), "Laufwerk F:\\");
  EXPECT_EQ(AttributeAt(5, 7), 0x3E);
  EXPECT_EQ(AttributeAt(5, 74), 0x3E);
  EXPECT_EQ(ScreenText(11, 11, 40), "README.TXT            9  03.01.01  14:05");
  EXPECT_EQ(ScreenText(8, 60, 12), "A:          ");
  // Directories come in the order of the directory search.
  std::vector<std::string> shown = {ScreenText(15, 60, 12), ScreenText(16, 60, 12)};
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"GAMES       ", "OLD.DIR     "}));
  EXPECT_EQ(ScreenText(25, 1, 8), " Esc-Zur");
}

TEST(Browser, WalksAndChooses) {
  DosWorld dos;
  Board board(dos);
  struct Case {
    const char* name;
    const char* start;
    const char* keys;
    std::string path, chosen;
    bool escaped;
  } cases[] = {
      {"Return picks the first file", "F:\\", "<Down><Return>", "F:\\", "F:\\BIG.ZIP", false},
      {"letter search", "F:\\", "r<Return>", "F:\\", "F:\\README.TXT", false},
      {"Esc ends empty", "F:\\", "<Esc>", "F:\\", "", true},
      {"empty line ends empty", "F:\\", "<End><Return>", "F:\\", "", false},
      {"Shift-F8 on an empty line", "F:\\", "<Up><S-F8>", "F:\\", "", false},
      {"into a directory", "F:\\", "<Tab>gg<Return><Return>", "F:\\GAMES\\", "F:\\GAMES\\DOOM.ZIP", false},
      {"a directory with an extension", "F:\\", "<Tab>o<Return><Return>", "F:\\OLD.DIR\\", "F:\\OLD.DIR\\INSIDE.TXT",
       false},
      {"two levels up", "F:\\GAMES\\UTIL\\", "<Tab><End><Up><Up><Up><Up><Up><Return><Esc>", "F:\\GAMES\\", "", true},
      {"parent of a first level is the root", "F:\\GAMES\\", "<Tab><End><Up><Up><Up><Up><Up><Return><Esc>", "F:\\", "",
       true},
      {"Esc in the directory list", "F:\\GAMES\\", "<Tab><Esc><Return>", "F:\\GAMES\\", "F:\\GAMES\\DOOM.ZIP", false},
      {"drive change", "F:\\GAMES\\", "<Tab>c<Return><Esc>", "C:\\", "", true},
      // The notice of a drive that is not ready takes the key after the choice.
      {"a drive that is not ready brings back the start path", "F:\\GAMES\\", "<Tab>u<Return><Tab><Return> <Return>",
       "F:\\GAMES\\", "F:\\GAMES\\DOOM.ZIP", false},
      {"an unmapped drive is not ready", "F:\\", "<Tab>d<Return> <Esc>", "F:\\", "", true},
      {"a mapped drive without its folder is not ready", "F:\\", "<Tab>g<Return> <Esc>", "F:\\", "", true},
      {"a start path that is not there falls back to its root", "F:\\NOWHERE\\", " <Esc>", "F:\\", "", true},
      {"a start drive that is not ready falls back to the current directory", "G:\\", " <Esc>", "C:\\", "", true},
  };
  for (const auto& c : cases) {
    Browse b = RunBrowser(dos, c.start, c.keys);
    EXPECT_EQ(b.path, c.path) << c.name;
    EXPECT_EQ(b.chosen, c.chosen) << c.name;
    EXPECT_EQ(b.escaped, c.escaped) << c.name;
  }
}

TEST(Browser, PathWithoutDriveStartsFromTheCurrentDirectory) {
  DosWorld dos;
  Board board(dos);
  fs::create_directories(board.c / "SUB/INNER");
  WriteFileBytes(board.c / "SUB/HERE.TXT", "x");
  struct Case {
    const char* start;
    const char* keys;
    std::string path, chosen;
  } cases[] = {
      {"", "<Return>", "C:\\SUB\\", "C:\\SUB\\HERE.TXT"},
      {"INNER", "<Esc>", "C:\\SUB\\INNER\\", ""},
      // A: to G: and the parent entry: ".." is the eighth line.
      {"", "<Tab><Down><Down><Down><Down><Down><Down><Down><Return><Esc>", "C:\\", ""},
      {"INNER\\", "<Tab><Down><Down><Down><Down><Down><Down><Down><Return><Esc>", "C:\\SUB\\", ""},
  };
  for (const auto& c : cases) {
    ChangeDirectory(dos, "C:\\SUB");
    Browse b = RunBrowser(dos, c.start, c.keys);
    EXPECT_EQ(b.path, c.path) << c.start << " " << c.keys;
    EXPECT_EQ(b.chosen, c.chosen) << c.start << " " << c.keys;
  }
}

// Rows 8 to 15 (the notice box) of the first dump of a browser run from start.
std::string NoticeRows(DosWorld& dos, const Board& board, const std::string& start, const std::string& keys,
                       const std::string& pictureViewer = "") {
  UseKeysWithDump(keys, board.c / "dump");
  std::string path = start;
  EXPECT_THROW(BrowseFiles(dos, path, pictureViewer), ProgramExit);
  TheConsole().Finish(0);
  std::vector<ScreenDump> dumps = ParseDumps(ReadFileBytes(board.c / "dump"));
  EXPECT_GE(dumps.size(), 2u);
  std::string screen;
  if (dumps.empty()) return screen;
  for (int row = 8; row <= 15; ++row) screen += dumps[0].Text(row, 1, 80) + "\n";
  return screen;
}

TEST(Browser, NotReadyNoticeNamesTheDrive) {
  DosWorld dos;
  Board board(dos);
  std::string screen = NoticeRows(dos, board, "F:\\GAMES\\", "<Tab><Return><dump>");
  EXPECT_NE(screen.find(" Laufwerk A:\\"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ist nicht bereit..."), std::string::npos) << screen;
}

TEST(Browser, AliasNameCanBeChosen) {
  DosWorld dos;
  Board board(dos);
  Browse b = RunBrowser(dos, "F:\\", "<Return>");
  EXPECT_EQ(b.chosen.substr(0, 4), "F:\\A");
  EXPECT_NE(b.chosen.find('~'), std::string::npos) << b.chosen;
  std::optional<std::string> host = HostPath(dos, b.chosen);
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(fs::path(*host).filename(), "a long name.txt");
}

TEST(Browser, DateRenewalTouchesWithoutRewriting) {
  DosWorld dos;
  Board board(dos);
  const std::string file = board.f / "README.TXT";
  const auto inode = fs::status(file).permissions();
  struct stat before {};
  stat(file.c_str(), &before);
  chmod(file.c_str(), 0444);  // read-only: the time can still be set by its owner
  Browse b = RunBrowser(dos, "F:\\", "r<S-F9><Esc>");
  EXPECT_TRUE(b.escaped);
  struct stat after {};
  stat(file.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file is not rewritten";
  EXPECT_EQ(ReadFileBytes(file), "read me\r\n");
  EXPECT_GT(ModifiedSeconds(file), std::time(nullptr) - 60);
  EXPECT_FALSE(fs::exists(board.c / "x_-_-_-_.---"));
  chmod(file.c_str(), 0644);
  (void)inode;
}

TEST(Browser, DateRenewalOnAReadOnlyMediumIsANotice) {
  DosWorld dos;
  Board board(dos);
  // The carrier becomes read-only as a CD is: a read-only bind mount over itself.
  const std::string cd = board.f.Path();
  if (::mount(cd.c_str(), cd.c_str(), nullptr, MS_BIND, nullptr) != 0) GTEST_SKIP() << "bind mounts need root";
  ASSERT_EQ(::mount(nullptr, cd.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr), 0);
  const long before = ModifiedSeconds(board.f / "README.TXT");
  Browse b = RunBrowser(dos, "F:\\", "r<S-F9><dump><Return><Esc>");
  ::umount2(cd.c_str(), MNT_DETACH);
  EXPECT_TRUE(b.escaped);
  EXPECT_EQ(ScreenText(11, 20, 40).find("Kann das File-Datum"), std::string::npos) << "the notice is gone again";
  EXPECT_EQ(ModifiedSeconds(board.f / "README.TXT"), before);
}

TEST(Browser, PictureViewerRunsWithTheChosenFile) {
  DosWorld dos;
  // The viewer named by a DOS path, by its host path and by a bare name on PATH.
  Board board(dos);
  TempDir bin;
  const std::string script = "#!/bin/sh\necho \"$1\" > " + ShellWord(board.c / "shown.txt") + "\n";
  for (const std::string& file : {board.c / "viewer.sh", bin / "zeigbild"}) {
    WriteFileBytes(file, script);
    chmod(file.c_str(), 0755);
  }
  const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.Path() + ":" + savedPath).c_str(), 1);
  for (const std::string& setting : {std::string("C:\\viewer.sh"), board.c / "viewer.sh", std::string("zeigbild")}) {
    SCOPED_TRACE(setting);
    fs::remove(board.c / "shown.txt");
    Browse b = RunBrowser(dos, "F:\\", "r<S-F8><Esc>", setting);
    EXPECT_TRUE(b.escaped);
    ASSERT_TRUE(fs::exists(board.c / "shown.txt"));
    EXPECT_EQ(ReadFileBytes(board.c / "shown.txt"), board.f.Path() + "/README.TXT\n");
  }
  ::setenv("PATH", savedPath.c_str(), 1);
}

TEST(Browser, CarrierTakenOutWhileBrowsingFallsBackWithTheNotice) {
  DosWorld dos;
  Board board(dos);
  // The viewer takes the carrier away; the browser reads the directory again afterwards.
  const std::string viewer = board.c / "eject.sh";
  WriteFileBytes(viewer, "#!/bin/sh\nmv " + ShellWord(board.f.Path()) + " " + ShellWord(board.c / "ejected") + "\n");
  chmod(viewer.c_str(), 0755);
  Browse b = RunBrowser(dos, "F:\\", "r<S-F8> <Esc>", "C:\\eject.sh");
  EXPECT_EQ(b.path, "C:\\");
  EXPECT_TRUE(b.escaped);
  fs::rename(board.c / "ejected", board.f.Path());
}

TEST(Browser, MissingPictureViewerShowsTheNotice) {
  DosWorld dos;
  // Empty, a missing file, a drive that is not mapped, a name found nowhere.
  for (const char* setting : {"", "C:\\NOVIEWER.EXE", "Q:\\VIEW.EXE", "keinbetrachter %1"}) {
    SCOPED_TRACE(setting);
    Board board(dos);
    std::string screen = NoticeRows(dos, board, "F:\\", "r<S-F8><dump>", setting);
    EXPECT_NE(screen.find("Kann den Gif-Betracher"), std::string::npos) << screen;
    EXPECT_NE(screen.find("nicht finden !"), std::string::npos) << screen;
  }
}

TEST(Browser, ListsEveryFileOfALargeDirectory) {
  DosWorld dos;
  Board board(dos);
  fs::create_directories(board.f / "MANY");
  for (int i = 0; i < 5000; ++i) std::ofstream(board.f / ("MANY/F" + std::to_string(100000 + i) + ".TXT"));
  std::vector<std::string> directories, files;
  int directoryCount = 0, fileCount = 0;
  std::string path = "F:\\MANY\\";
  ReadDirectory(dos, path, "*.*", directories, files, directoryCount, fileCount);
  EXPECT_EQ(fileCount, 5000);
  Browse b = RunBrowser(dos, "F:\\MANY\\", "<End><Return>");
  EXPECT_EQ(b.chosen, "F:\\MANY\\F104999.TXT");
}
