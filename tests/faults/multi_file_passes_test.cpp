// The commands that move or delete several files, killed at sampled file-changing
// system calls: after the next start every file is whole in exactly one place and
// listed there once (or gone and listed nowhere), nothing of the program's own is
// left, and the same command run again gives what the uncut run gives. How far
// the killed run got is its own affair: each file is done or not done.
// DAVAZAD_FAULT_SEED repeats a sample; DAVAZAD_FAULT_POINTS=all tries every call.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>

#include "faults/harness.h"

namespace faults {
namespace {

struct PassOperation {
  Operation operation;
  std::vector<std::string> files;  // the files the command takes: name in Spiele's folder
  bool deletes = false;
};

std::ostream& operator<<(std::ostream& out, const PassOperation& pass) { return out << pass.operation.name; }

// Spiele's two archives moved by age into Tools, or deleted by a wildcard.
const std::vector<PassOperation>& PassOperations() {
  static const std::vector<PassOperation> passes = {
      {{"PruneToTools", "", {}, true, {"prune", "1", "--older-than", "365", "--to", "2"}}, {"SPIEL.ZIP", "ANDERE.ZIP"}},
      {{"DeleteArchives", "", {}, false, {"delete", "1", "*.ZIP"}}, {"SPIEL.ZIP", "ANDERE.ZIP"}, true},
  };
  return passes;
}

// How often a list names a file on a line of its own.
int Listings(const Snapshot& files, const std::string& list, const std::string& name) {
  const auto found = files.find(list);
  if (found == files.end()) return 0;
  std::istringstream in(found->second);
  int count = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + " ", 0) == 0) ++count;
  return count;
}

// Every file of the pass whole in one place and listed there once, or (deleted)
// gone and listed nowhere; the area's other files as they were.
void ExpectEachFileInOnePlace(const PassOperation& pass, const Snapshot& old, const Snapshot& now,
                              const std::string& label) {
  const std::string places[][2] = {{"c/DL/SPIELE/", "c/PB/SPIELE.BBS"}, {"c/DL/TOOLS/", "c/PB/TOOLS.BBS"}};
  for (const std::string& name : pass.files) {
    const std::string& bytes = old.at("c/DL/SPIELE/" + name);
    int copies = 0, listed = 0;
    for (const auto& [folder, list] : places) {
      const auto file = now.find(folder + name);
      const int listings = Listings(now, list, name);
      listed += listings;
      if (file == now.end()) {
        EXPECT_EQ(listings, 0) << label << ": " << list << " names " << name << ", which is not in " << folder;
        continue;
      }
      ++copies;
      EXPECT_EQ(file->second, bytes) << label << ": " << folder << name << " is not whole";
      EXPECT_EQ(listings, 1) << label << ": " << list << " names " << name << " " << listings << " times";
    }
    EXPECT_EQ(copies, pass.deletes ? copies : 1) << label << ": " << name << " is in " << copies << " places";
    EXPECT_LE(copies, 1) << label << ": " << name << " is in " << copies << " places";
    EXPECT_EQ(listed, copies) << label << ": " << name;
  }
  EXPECT_EQ(now.at("c/DL/TOOLS/TOOL.ZIP"), old.at("c/DL/TOOLS/TOOL.ZIP")) << label;
  EXPECT_EQ(Listings(now, "c/PB/TOOLS.BBS", "TOOL.ZIP"), 1) << label;
}

class MultiFilePasses : public ::testing::TestWithParam<PassOperation> {};

TEST_P(MultiFilePasses, EachFileIsInOnePlaceAndTheCommandAgainFinishesIt) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  const PassOperation& pass = GetParam();
  const UncutRun uncut = RunUncut(pass.operation, kChangingCalls);
  ASSERT_EQ(uncut.run.status, 0) << uncut.run.standardError;
  ExpectEachFileInOnePlace(pass, uncut.old, uncut.fresh, "uncut");
  const std::vector<CallPoint> all = ChangingCalls(uncut.log, uncut.folders);
  ASSERT_FALSE(all.empty()) << uncut.log;
  const std::uint64_t seed = SeedFor(pass.operation.name);
  std::printf("seed %llu (DAVAZAD_FAULT_SEED=%llu), %zu file-changing calls\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(FaultSeed()), all.size());
  int tried = 0;
  for (const CallPoint& point : Sample(all, PointBudget(30), seed)) {
    const std::string label = point.syscall + " #" + std::to_string(point.ordinal) + " (" + point.line + ")";
    TempDir root, work;
    FaultBoard board(root.Path(), work.Path());
    const HeadlessRun cut = board.Run(pass.operation, InjectCommand(point, "signal=KILL"));
    ++tried;
    EXPECT_EQ(cut.status, 128 + SIGKILL) << label << " was not reached: " << cut.standardError;
    const HeadlessRun next = board.Run("");
    EXPECT_EQ(next.status, 3) << label << " next start: " << next.standardError;
    ExpectEachFileInOnePlace(pass, uncut.old, board.Files(), label + ", after the next start");
    for (const std::string& left : board.Leftovers()) ADD_FAILURE() << label << " left after the next start: " << left;
    const HeadlessRun again = board.Run(pass.operation);
    EXPECT_LT(again.status, 128) << label << " again: " << again.standardError;
    EXPECT_TRUE(board.Files() == uncut.fresh) << label << ": the command again does not finish it";
  }
  std::printf("kill points %s: %d points tried\n", pass.operation.name.c_str(), tried);
}

INSTANTIATE_TEST_SUITE_P(Commands, MultiFilePasses, ::testing::ValuesIn(PassOperations()),
                         [](const auto& info) { return info.param.operation.name; });

}  // namespace
}  // namespace faults
