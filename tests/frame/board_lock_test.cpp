// One run of the program per board: a second run says so in one line and ends;
// the lock goes with the first run, also when it is killed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "dos/run_journal.h"
#include "support/headless.h"
#include "support/test_board.h"

TEST(BoardLock, ASecondRunEndsAndAKilledRunLeavesTheBoardFree) {
  TestBoard board;
  TempDir scratch;
  // The first run sits in its shell (Exit, D^os), which tells its parent's number.
  const std::string shell = scratch / "shell";
  const std::string marker = scratch / "pid";
  WriteFileBytes(shell, "#!/bin/sh\necho $$ >" + marker + ".shell; echo $PPID >" + marker + ".tmp && mv " +
                            marker + ".tmp " + marker + "\nexec sleep 60\n");
  std::filesystem::permissions(shell, std::filesystem::perms::owner_all);
  HeadlessOptions first = board.Options();
  first.environment["SHELL"] = shell;
  HeadlessRun firstRun;
  std::thread running([&] { firstRun = RunHeadless("eo", first); });
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(std::filesystem::exists(marker));

  HeadlessRun second = RunHeadless("<Esc>q", board.Options());
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.standardError.find("davazad: das Board wird schon von einem anderen davazad bearbeitet (Prozess " +
                                      std::to_string(std::stoi(ReadFileBytes(marker))) + "); Sperrdatei "),
            0u)
      << second.standardError;
  EXPECT_EQ(std::count(second.standardError.begin(), second.standardError.end(), '\n'), 1);

  ::kill(std::stoi(ReadFileBytes(marker)), SIGKILL);
  running.join();
  ::kill(std::stoi(ReadFileBytes(marker + ".shell")), SIGKILL);
  EXPECT_EQ(firstRun.status, 128 + SIGKILL);
  HeadlessRun third = RunHeadless("", board.Options());
  EXPECT_EQ(third.status, 3) << third.standardError;
}

TEST(BoardLock, AStartClearsWhatAKilledRunLeftBehind) {
  TestBoard board;
  TempDir tmp;
  // A gone run: its journal beside the lock names a download folder where it
  // left a copy under way, the Probo directory where it left a new table, an
  // extracted description in the program directory and its work folder.
  const std::string area = board.root / "DL";
  std::filesystem::create_directory(area);
  const std::string work = tmp / "davazad-999999999-Ab12Cd";
  std::filesystem::create_directory(work);
  WriteFileBytes(board.prog + "/" + kJournalName,
                 JournalText({RunRecord({999999999, "boot"}), {"work", {work}}, {"place", {area}}, {"place", {board.pb}},
                              {"fixed", {board.prog + "/file_id.diz"}}}));
  const std::string leftovers[] = {area + "/.davazad-copy-999999999-AAAAAA", board.pb + "/.davazad-new-999999999-BBBBBB",
                                   board.prog + "/FILE_ID.DIZ", board.prog + "/" + kJournalName};
  for (const auto& path : leftovers)
    if (!std::filesystem::exists(path)) WriteFileBytes(path, "x");
  WriteFileBytes(area + "/SPIEL.ZIP", "spiel");
  HeadlessOptions options = board.Options();
  options.environment["TMPDIR"] = tmp.Path();
  HeadlessRun run = RunHeadless("", options);
  EXPECT_EQ(run.status, 3) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  for (const auto& path : leftovers) EXPECT_FALSE(std::filesystem::exists(path)) << path;
  EXPECT_FALSE(std::filesystem::exists(work));
  EXPECT_EQ(ReadFileBytes(area + "/SPIEL.ZIP"), "spiel");
}
