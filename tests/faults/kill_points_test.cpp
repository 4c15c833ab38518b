// Each writing operation killed at sampled file-changing system calls and at
// every write of its journal: every board file is as it was or as the whole run
// leaves it, nothing is lost, and the next start leaves none of the program's
// own files, journals or work folders behind, the areas in agreement; and the
// next start itself killed while it finishes or undoes what a run left.
// DAVAZAD_FAULT_SEED repeats a sample; DAVAZAD_FAULT_POINTS=all tries every call.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>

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
  std::printf("seed %llu (DAVAZAD_FAULT_SEED=%llu), %zu file-changing calls\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(FaultSeed()), all.size());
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

// The last call of an operation that gives a file of its own a name of the
// board's, or takes a board's file from its name (a copy placed, a file held):
// killed right after it, the operation leaves its next start work to do.
std::optional<CallPoint> MidwayPoint(const std::vector<CallPoint>& calls) {
  std::optional<CallPoint> point;
  for (const CallPoint& call : calls)
    if (call.syscall.starts_with("rename") && (call.line.find("/.davazad-held-") != std::string::npos ||
                                               call.line.find("/.davazad-copy-") != std::string::npos))
      point = call;
  return point;
}

class KilledClearUp : public ::testing::TestWithParam<Operation> {};

// The operation killed midway, and then its next start killed at sampled calls
// of its clear-up: the start after that still finishes or undoes it.
TEST_P(KilledClearUp, TheStartAfterAKilledClearUpStillPutsEverythingInOrder) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  const Operation& operation = GetParam();
  const UncutRun uncut = RunUncut(operation, kChangingCalls);
  const std::optional<CallPoint> midway = MidwayPoint(ChangingCalls(uncut.log, uncut.folders));
  ASSERT_TRUE(midway) << "places and holds no file";
  // The calls of the clear-up, traced on a board cut the same way.
  std::vector<CallPoint> clearUp;
  {
    TempDir root, work, logs;
    FaultBoard board(root.Path(), work.Path());
    board.Run(operation, InjectCommand(*midway, "signal=KILL"));
    const std::string log = logs / "start.log";
    board.Run("", TraceCommand(kChangingCalls, log));
    clearUp = ChangingCalls(ReadFileBytes(log), {root.Path(), work.Path()});
  }
  ASSERT_FALSE(clearUp.empty()) << "the next start had nothing to do";
  const std::uint64_t seed = SeedFor("clear-up " + operation.name);
  std::printf("seed %llu (DAVAZAD_FAULT_SEED=%llu), %zu file-changing calls of the clear-up\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(FaultSeed()), clearUp.size());
  Tally tally;
  for (const CallPoint& point : Sample(clearUp, PointBudget(8), seed)) {
    const std::string label =
        "the clear-up killed at " + point.syscall + " #" + std::to_string(point.ordinal) + " (" + point.line + ")";
    TempDir root, work;
    FaultBoard board(root.Path(), work.Path());
    board.Run(operation, InjectCommand(*midway, "signal=KILL"));
    const HeadlessRun cut = board.Run("", InjectCommand(point, "signal=KILL"));
    ++tally.tried;
    EXPECT_EQ(cut.status, 128 + SIGKILL) << label << " was not reached: " << cut.standardError;
    CheckAfterCut(board, uncut, operation, true, label, tally);
  }
  Print("killed clear-ups", operation.name, tally);
  EXPECT_EQ(tally.torn, 0);
}

// The operations that place or take files of the areas.
std::vector<Operation> AreaFileOperations() {
  std::vector<Operation> operations;
  for (const Operation& operation : WritingOperations())
    for (const std::string& path : operation.changes)
      if (path.starts_with("c/DL/")) {
        operations.push_back(operation);
        break;
      }
  return operations;
}

INSTANTIATE_TEST_SUITE_P(Operations, KilledClearUp, ::testing::ValuesIn(AreaFileOperations()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace faults
