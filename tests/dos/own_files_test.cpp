#include "dos/own_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/headless.h"
#include "tests/dos/dos_fs_support.h"

namespace fs = std::filesystem;

TEST(OwnFiles, TheOwnerIsReadBackFromTheProgramsOwnNamesOnly) {
  EXPECT_EQ(OwnFileName("copy", 4711, "aB3xYz"), ".davazad-copy-4711-aB3xYz");
  EXPECT_EQ(OwnFileOwner(OwnFileName("new", 4194304, "000000")), 4194304);
  for (const char* other :
       {"SPIEL.ZIP", ".davazad-copy-", ".davazad-copy-4711", ".davazad-copy-4711-aB3xY", ".davazad-copy-4711-aB3xYz1",
        ".davazad-copy-4711-aB3x.z", ".davazad-copy-0-aB3xYz", ".davazad-copy-0471-aB3xYz", ".davazad-copy--471-aB3xYz",
        ".davazad-copy-x-aB3xYz", ".davazad--4711-aB3xYz", ".davazad-Copy-4711-aB3xYz", ".SPIEL.ZIP.123456.new",
        ".davazad-copy-99999999999999999999-aB3xYz"})
    EXPECT_FALSE(OwnFileOwner(other).has_value()) << other;
}

TEST(OwnFiles, LeftoversOfGoneRunsAreRemovedAndNothingElse) {
  TempDir base, board, area;
  ::setenv("TMPDIR", base.Path().c_str(), 1);
  const long gone = GonePid();
  const long alive = ::getpid();
  // A gone run's work folder names the area folder it worked in.
  const std::string work = base / ("davazad-" + std::to_string(gone) + "-Ab12Cd");
  fs::create_directory(work);
  WriteFileBytes(work + "/places", area.Path() + "\n");
  // and a file an archiver made for it under a fixed name; a live run's stays.
  WriteFileBytes(work + "/files", board / "file_id.diz" + "\n");
  const std::string liveWork = base / ("davazad-" + std::to_string(alive) + "-Zz99Yy");
  fs::create_directory(liveWork);
  WriteFileBytes(liveWork + "/files", board / "desc.sdi" + "\n");
  const std::string keep[] = {board / "filecfg.pro", board / OwnFileName("new", alive, "AAAAAA"), area / "FILE.BBS",
                              area / ".davazad-copy-x-AAAAAA", board / "desc.sdi"};
  const std::string drop[] = {board / OwnFileName("new", gone, "BBBBBB"), board / OwnFileName("lnk", gone, "CCCCCC"),
                              area / OwnFileName("copy", gone, "DDDDDD"), area / OwnFileName("probe", gone, "EEEEEE"),
                              board / "FILE_ID.DIZ"};
  for (const auto& path : keep) WriteFileBytes(path, "x");
  for (const auto& path : drop) WriteFileBytes(path, "x");

  const LeftoversRemoved removed = RemoveLeftovers({board.Path()});
  EXPECT_EQ(removed.files, 5);
  EXPECT_EQ(removed.workFolders, 1);
  for (const auto& path : keep) EXPECT_TRUE(fs::exists(path)) << path;
  for (const auto& path : drop) EXPECT_FALSE(fs::exists(path)) << path;
  EXPECT_FALSE(fs::exists(work));
  EXPECT_TRUE(fs::exists(liveWork));
}
