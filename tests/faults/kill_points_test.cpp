// Each writing operation killed at sampled file-changing system calls and at
// every write of its journal: every board file is as it was or as the whole run
// leaves it, nothing is lost, and the next start leaves none of the program's
// own files, journals or work folders behind, the areas in agreement.
// DAVAZAD_FAULT_SEED repeats a sample; DAVAZAD_FAULT_POINTS=all tries every call.
#include <gtest/gtest.h>
#include <signal.h>

#include "faults/harness.h"

namespace faults {
namespace {

class KillPoints : public ::testing::TestWithParam<Operation> {};

TEST_P(KillPoints, EveryFileIsOldOrNewAndTheNextStartClearsUp) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  const Operation& operation = GetParam();
  const UncutRun uncut = RunUncut(operation, kChangingCalls);
  ASSERT_TRUE(uncut.run.status == 0 || uncut.run.status == 3) << uncut.run.standardError;
  ExpectTheChanges(operation, uncut);
  ASSERT_TRUE(TornFiles(uncut.old, uncut.fresh, uncut.fresh).empty());
  ASSERT_TRUE(LostFiles(uncut.old, uncut.fresh, uncut.fresh, operation.alsoAs).empty());

  const std::vector<CallPoint> all = ChangingCalls(uncut.log, uncut.folders);
  ASSERT_FALSE(all.empty()) << uncut.log;
  const std::uint64_t seed = SeedFor(operation.name);
  std::printf("seed %llu (DAVAZAD_FAULT_SEED=%llu), %zu file-changing calls\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(FaultSeed()), all.size());
  Tally tally;
  for (const CallPoint& point : SampleWithJournal(all, PointBudget(40), seed)) {
    const std::string label = point.syscall + " #" + std::to_string(point.ordinal) + " (" + point.line + ")";
    TempDir root, work;
    FaultBoard board(root.Path(), work.Path());
    const HeadlessRun cut = board.Run(operation, InjectCommand(point, "signal=KILL"));
    ++tally.tried;
    EXPECT_EQ(cut.status, 128 + SIGKILL) << label << " was not reached: " << cut.standardError;
    CheckAfterCut(board, uncut, operation, true, label, tally);
  }
  Print("kill points", operation.name, tally);
  EXPECT_EQ(tally.torn, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, KillPoints, ::testing::ValuesIn(WritingOperations()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace faults
