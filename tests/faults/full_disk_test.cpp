// Each writing operation with the whole board on a small tmpfs that is full but
// for a little slack: nothing torn, the old files intact, and after the next
// start (with room again) none of the program's own files left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "faults/harness.h"
#include "support/scratch_mount.h"

namespace faults {
namespace {

class FullDisk : public ::testing::TestWithParam<Operation> {};

TEST_P(FullDisk, NothingTornOldFilesIntactNothingLeft) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  const Operation& operation = GetParam();
  const UncutRun uncut = RunUncut(operation, "write");
  ASSERT_TRUE(uncut.run.status == 0 || uncut.run.status == 3) << uncut.run.standardError;
  Tally tally;
  int ranOut = 0;
  for (const off_t slack : {0, 8 << 10, 64 << 10}) {
    const std::string label = "slack " + std::to_string(slack);
    ScratchMount disk(ScratchMount::kTmpfs, 1024);
    ASSERT_TRUE(disk.Mounted());
    TempDir work;
    FaultBoard board(disk.Path(), work.Path());
    FillDisk(disk / "filler", slack);
    const HeadlessRun run = board.Run(operation);
    ++tally.tried;
    EXPECT_LT(run.status, 128) << label << run.standardError;
    EXPECT_FALSE(HasSanitizerReport(run.standardError)) << label << run.standardError;
    if (board.Files() != uncut.fresh) ++ranOut;
    std::filesystem::remove(disk / "filler");
    CheckAfterCut(board, uncut, operation, false, label, tally);
  }
  Print("full disk", operation.name, tally);
  std::printf("full disk %s: stopped by the full disk in %d of %d runs\n", operation.name.c_str(), ranOut, tally.tried);
  // The delete pass frees its file's room before it writes; a date takes none.
  if (operation.needsSpace && operation.name != "DeletePass") {
    EXPECT_GT(ranOut, 0) << "the disk never stopped the operation";
  }
  EXPECT_EQ(tally.torn, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, FullDisk, ::testing::ValuesIn(WritingOperations()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace faults
