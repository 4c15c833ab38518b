// The carrier as a read-only medium (a read-only bind mount over itself): the
// import keeps the source it cannot delete, F9 onto it is a notice and writes
// nothing. (The date renewal on such a medium: Browser tests.)
#include <gtest/gtest.h>

#include "faults/harness.h"
#include "support/scratch_mount.h"

namespace faults {
namespace {

bool AnyShows(const HeadlessRun& run, const std::string& text) {
  for (const ScreenDump& dump : run.dumps)
    for (const std::string& row : dump.rows)
      if (row.find(text) != std::string::npos) return true;
  return false;
}

Snapshot Carrier(const Snapshot& files) {
  Snapshot carrier;
  for (const auto& [path, bytes] : files)
    if (path.starts_with("cd/")) carrier[path] = bytes;
  return carrier;
}

TEST(ReadOnlyMedia, TheImportKeepsTheSourceOnAReadOnlyCarrier) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  TempDir root, work;
  FaultBoard board(root.Path(), work.Path());
  const Snapshot before = board.Files();
  ReadOnlyBind carrier(board.cd);
  ASSERT_TRUE(carrier.ReadOnly());
  // NEU.ZIP into Spiele, J to delete the source: the notice, Return; no box info.
  const HeadlessRun run = board.Run("<Return>f<Return><Return>NJ<dump><Return>N<Esc>Q");
  EXPECT_TRUE(run.status == 0 || run.status == 3) << run.standardError;
  EXPECT_TRUE(AnyShows(run, " Löschen bei CD-Laufwerk ")) << run.standardError;
  const Snapshot after = board.Files(true);
  EXPECT_EQ(Carrier(after), Carrier(before));
  EXPECT_EQ(after.at("c/DL/SPIELE/NEU.ZIP"), before.at("cd/NEU.ZIP"));
  EXPECT_EQ(ListedNames(after.at("c/PB/SPIELE.BBS")), (std::vector<std::string>{"SPIEL.ZIP", "ANDERE.ZIP", "NEU.ZIP"}));
  EXPECT_FALSE(after.contains("c/PROG/davazad.err"));
}

TEST(ReadOnlyMedia, F9OntoAReadOnlyCopyPathIsANoticeAndTheViewGoesOn) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  TempDir root, work;
  FaultBoard board(root.Path(), work.Path());
  const Snapshot before = board.Files();
  ReadOnlyBind carrier(board.cd);
  ASSERT_TRUE(carrier.ReadOnly());
  // F9 on SPIEL.ZIP, the notice, Return; then F9 once more: the view is still there.
  const HeadlessRun run = board.Run("fb<Return><F9><dump><Return><F9><dump><Return><Esc><Esc>Q");
  EXPECT_EQ(run.status, 0) << run.standardError;
  ASSERT_EQ(run.dumps.size(), 3u);
  for (int k : {0, 1}) EXPECT_TRUE(AnyShows({0, "", "", {run.dumps[k]}}, "Kann das File nicht kopieren nach")) << k;
  EXPECT_EQ(board.Files(true), before);
  EXPECT_TRUE(board.Leftovers().empty());
}

}  // namespace
}  // namespace faults
