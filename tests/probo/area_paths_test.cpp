// Paths from the area table are checked before anything is done with them: one
// that cannot be right gives the notice and the program goes on, touching nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "dos/exit_status.h"
#include "support/headless.h"
#include "tests/probo/board_files.h"

namespace fs = std::filesystem;

namespace {

struct BadPath {
  const char* label;
  std::string list;
  std::string download;
  const char* notice;  // the second line of the notice
};

const BadPath kBadPaths[] = {
    {"list on an unmapped drive", "Q:\\FILE.BBS", "C:\\DL\\GUT", "Laufwerk/Pfad für die file.bbs."},
    {"list with a wildcard", "C:\\PB\\*.BBS", "C:\\DL\\GUT", "Laufwerk/Pfad für die file.bbs."},
    {"list naming a folder", "C:\\DL\\GUT", "C:\\DL\\GUT", "Laufwerk/Pfad für die file.bbs."},
    {"list in the work area", "\\\\DAVAZAD\\FILE.BBS", "C:\\DL\\GUT", "Laufwerk/Pfad für die file.bbs."},
    {"empty slot", "", "", "Laufwerk/Pfad für die file.bbs."},
    {"download on an unmapped drive", "C:\\PB\\B.BBS", "Q:\\DL", "Laufwerk/Pfad für die Files."},
    {"no download path", "C:\\PB\\B.BBS", "", "Laufwerk/Pfad für die Files."},
    {"download in the work area", "C:\\PB\\B.BBS", "\\\\DAVAZAD\\", "Laufwerk/Pfad für die Files."},
};

// Area 1 is sound, area 2 has the bad paths.
struct Board {
  TempDir root;
  explicit Board(const BadPath& bad) {
    for (const char* d : {"PROG", "PB", "DL/GUT"}) fs::create_directories(root / d);
    WriteFileBytes(root / "PROG/davazad.cfg", "C:\\COPY\\\r\n\r\n1\r\n\r\n\r\n");
    WriteAreaTable(root / "PB/filecfg.pro",
                   {{"Gut", "C:\\PB\\GUT.BBS", "C:\\DL\\GUT"}, {"Schlecht", bad.list, bad.download}});
    WriteFileBytes(root / "PB/GUT.BBS", "SPIEL.ZIP Ein Spiel\r\n");
    WriteFileBytes(root / "DL/GUT/SPIEL.ZIP", "spiel");
  }
  HeadlessOptions Options() const {
    HeadlessOptions options;
    options.environment = {{"DAVAZAD_DRIVES", "C=" + root.Path()}, {"ZEP", "C:\\PROG"}, {"PB", "C:\\PB"}};
    options.workingDirectory = root.Path();
    return options;
  }
  // Every file under the board's drive but the lock, to show that nothing new appeared.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root.Path()))
      if (e.path().filename() != "davazad.lck") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
};

bool Shows(const ScreenDump& dump, const std::string& text) {
  for (const auto& row : dump.rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(AreaPaths, TheEditorRefusesAnAreaWhosePathsCannotBeRight) {
  for (const BadPath& bad : kBadPaths) {
    SCOPED_TRACE(bad.label);
    Board board(bad);
    const auto before = board.Files();
    // Area 2, the notice, a key, then the area list again.
    HeadlessRun run = RunHeadless("fb<Down><Return><dump><Return><dump><Esc>Q", board.Options());
    EXPECT_EQ(run.status, 0) << run.standardError;
    ASSERT_GE(run.dumps.size(), 2u);
    EXPECT_TRUE(Shows(run.dumps[0], "Da stimmt was nicht mit dem"));
    EXPECT_TRUE(Shows(run.dumps[0], bad.notice));
    EXPECT_TRUE(Shows(run.dumps[1], "[0002]  Schlecht"));
    EXPECT_EQ(board.Files(), before);
  }
}

TEST(AreaPaths, AMoveRefusesATargetWhosePathsCannotBeRight) {
  for (const BadPath& bad : kBadPaths) {
    SCOPED_TRACE(bad.label);
    Board board(bad);
    const auto before = board.Files();
    // Area 1, mark the file for moving, Return, target area 2: the notice; then Esc.
    HeadlessRun run = RunHeadless("fb<Return> <Return><Down><Return><dump><Return><dump><Esc>", board.Options());
    EXPECT_NE(run.status, exit_status::kFailure) << run.standardError;
    ASSERT_GE(run.dumps.size(), 2u);
    EXPECT_TRUE(Shows(run.dumps[0], "Da stimmt was nicht mit dem"));
    EXPECT_TRUE(Shows(run.dumps[1], "Ziel-Area"));
    EXPECT_EQ(ReadFileBytes(board.root / "PB/GUT.BBS"), "SPIEL.ZIP Ein Spiel\r\n");
    EXPECT_EQ(ReadFileBytes(board.root / "DL/GUT/SPIEL.ZIP"), "spiel");
    EXPECT_EQ(board.Files(), before);
  }
}

TEST(AreaPaths, AFolderInTheWorkAreaIsRefusedAlsoThroughALinkOrAnotherDrive) {
  // The work folders' base is a folder of the test's own; one of its work folders
  // is the download folder of area 2, once through a link on C: and once as the
  // folder of a drive mapped onto the base.
  for (const char* download : {"C:\\DL\\LINK", "T:\\davazad-4711-abcDEF"}) {
    SCOPED_TRACE(download);
    TempDir base;
    fs::create_directories(base / "davazad-4711-abcDEF");
    Board board({"", "C:\\PB\\B.BBS", download, ""});
    fs::create_directory_symlink(base / "davazad-4711-abcDEF", board.root / "DL/LINK");
    HeadlessOptions options = board.Options();
    options.environment["TMPDIR"] = base.Path();
    options.environment["DAVAZAD_DRIVES"] += ";T=" + base.Path();
    HeadlessRun run = RunHeadless("fb<Down><Return><dump><Return><Esc>Q", options);
    EXPECT_EQ(run.status, 0) << run.standardError;
    ASSERT_GE(run.dumps.size(), 1u);
    EXPECT_TRUE(Shows(run.dumps[0], "Laufwerk/Pfad für die Files."));
  }
}
