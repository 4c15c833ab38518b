// Operations on an ext4 image, and what a power cut would find: the image copied
// while still mounted (only what reached the device), repaired by e2fsck. A move:
// the moved file is whole in the target and listed there, or still whole in the
// source with its entry; a listed file is never short. Every operation that
// changes several files, cut at sampled flushes (the journal's among them) just
// before and just after the flush: the repaired image mounted where the board
// was, without its temporary folder (gone with the power), and started once
// more, leaves every file old or new, the areas in agreement and nothing of its
// own; an operation undone can be done again.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

#include "faults/harness.h"
#include "support/scratch_mount.h"

namespace faults {
namespace {

const Operation& Move() {
  const Operation& move = WritingOperations()[2];
  EXPECT_EQ(move.name, "Move");
  return move;
}

bool Names(const Snapshot& files, const std::string& list, const std::string& name) {
  if (!files.contains(list)) return false;
  for (const std::string& listed : ListedNames(files.at(list)))
    if (listed == name) return true;
  return false;
}

TEST(PowerCut, AMovedFileIsWholeAndListedInOnePlace) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  if (!RunCommand("command -v mkfs.ext4 >/dev/null && command -v e2fsck >/dev/null")) GTEST_SKIP() << "needs e2fsprogs";
  TempDir pristine, pristineWork;
  const Snapshot old = FaultBoard(pristine.Path(), pristineWork.Path()).Files();
  // The whole move, and moves killed before each of their first flushes.
  for (const std::string cut : {"", "fsync:when=1", "fsync:when=2", "fsync:when=3", "fsync:when=4"}) {
    TempDir place, work;
    const std::string image = place / "board.img", mountPoint = place / "mnt", copyPoint = place / "copy";
    std::filesystem::create_directories(mountPoint);
    std::filesystem::create_directories(copyPoint);
    ASSERT_TRUE(RunCommand("truncate -s 32M '" + image + "' && mkfs.ext4 -q -F '" + image +
                           "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + mountPoint + "'"));
    FaultBoard board(mountPoint, work.Path());
    ::sync();
    std::vector<std::string> wrapper;
    if (!cut.empty())
      wrapper = {"strace", "-qq",
                 "-o",     "/dev/null",
                 "-e",     "trace=fsync",
                 "-e",     "inject=" + cut.substr(0, cut.find(':')) + ":signal=KILL" + cut.substr(cut.find(':'))};
    board.Run(Move().keys, wrapper);
    // What reached the device, taken while the file system is still mounted.
    const std::string snapshot = place / "snapshot.img";
    ASSERT_TRUE(RunCommand("cp '" + image + "' '" + snapshot + "'"));
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    const int fsck = std::system(("e2fsck -fy '" + snapshot + "' >/dev/null 2>&1").c_str());
    EXPECT_LE(WEXITSTATUS(fsck), 1) << cut << ": e2fsck could not repair the image";
    ASSERT_TRUE(RunCommand("mount -o ro,loop '" + snapshot + "' '" + copyPoint + "'")) << cut;
    const Snapshot files = FaultBoard::Read(copyPoint);
    ::umount2(copyPoint.c_str(), MNT_DETACH);

    const std::string& bytes = old.at("c/DL/SPIELE/SPIEL.ZIP");
    const bool inTarget = files.contains("c/DL/TOOLS/SPIEL.ZIP") && files.at("c/DL/TOOLS/SPIEL.ZIP") == bytes &&
                          Names(files, "c/PB/TOOLS.BBS", "SPIEL.ZIP");
    const bool inSource = files.contains("c/DL/SPIELE/SPIEL.ZIP") && files.at("c/DL/SPIELE/SPIEL.ZIP") == bytes &&
                          Names(files, "c/PB/SPIELE.BBS", "SPIEL.ZIP");
    EXPECT_TRUE(inTarget || inSource) << (cut.empty() ? "the whole move" : cut);
    if (cut.empty()) {
      EXPECT_TRUE(inTarget) << "the finished move reached the device";
    }
    // No list names a file that is there but short or empty.
    for (const AreaPlace& area : AreaPlaces())
      for (const std::string& name :
           files.contains(area.list) ? ListedNames(files.at(area.list)) : std::vector<std::string>{}) {
        const std::string path = area.folder + "/" + name;
        if (!files.contains(path)) continue;
        const auto original = old.find("c/DL/SPIELE/" + name);
        if (original != old.end()) {
          EXPECT_EQ(files.at(path), original->second) << cut << " " << path;
        } else {
          EXPECT_FALSE(files.at(path).empty()) << cut << " " << path;
        }
      }
  }
}

// The operations that change files in more than one place.
std::vector<Operation> MultiStepOperations() {
  std::vector<Operation> operations;
  for (const Operation& operation : WritingOperations())
    if (operation.changes.size() > 1 && !operation.name.ends_with("Sort")) operations.push_back(operation);
  return operations;
}

// The flushes of a run on the board: the points a power cut would part.
std::vector<CallPoint> Flushes(const UncutRun& uncut) {
  return CallsOf(uncut.log, {"fsync", "fdatasync"}, {uncut.folders.front()});
}

class PowerCuts : public ::testing::TestWithParam<Operation> {};

TEST_P(PowerCuts, TheNextStartOnTheRepairedImagePutsEverythingInOrder) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  if (!RunCommand("command -v mkfs.ext4 >/dev/null && command -v e2fsck >/dev/null")) GTEST_SKIP() << "needs e2fsprogs";
  const Operation& operation = GetParam();
  const UncutRun uncut = RunUncut(operation, "fsync,fdatasync");
  ASSERT_TRUE(uncut.run.status == 0 || uncut.run.status == 3) << uncut.run.standardError;
  const std::vector<CallPoint> all = Flushes(uncut);
  ASSERT_FALSE(all.empty()) << uncut.log;
  const std::uint64_t seed = SeedFor("power " + operation.name);
  std::printf("seed %llu (DAVAZAD_FAULT_SEED=%llu), %zu flushes\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(FaultSeed()), all.size());
  Tally tally;
  for (const CallPoint& point : SampleWithJournal(all, PointBudget(3), seed))
    for (const char* when : {"error=EIO:signal=KILL", "signal=KILL"}) {  // before the flush, after it
      const std::string label =
          std::string(when) + " at " + point.syscall + " #" + std::to_string(point.ordinal) + " (" + point.line + ")";
      TempDir place, work;
      const std::string image = place / "board.img", mountPoint = place / "mnt", copy = place / "copy.img";
      std::filesystem::create_directories(mountPoint);
      ASSERT_TRUE(RunCommand("truncate -s 32M '" + image + "' && mkfs.ext4 -q -F '" + image +
                             "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + mountPoint + "'"));
      {
        FaultBoard board(mountPoint, work.Path());
        ::sync();
        board.Run(operation, InjectCommand(point, when));
        ++tally.tried;
      }
      // What reached the device, taken while the file system is still mounted.
      ASSERT_TRUE(RunCommand("cp '" + image + "' '" + copy + "'"));
      ::umount2(mountPoint.c_str(), MNT_DETACH);
      const int fsck = std::system(("e2fsck -fy '" + copy + "' >/dev/null 2>&1").c_str());
      EXPECT_LE(WEXITSTATUS(fsck), 1) << label << ": e2fsck could not repair the image";
      ASSERT_TRUE(RunCommand("mount -o loop '" + copy + "' '" + mountPoint + "'")) << label;
      // The temporary folder went with the power.
      for (const auto& entry : std::filesystem::directory_iterator(work.Path())) std::filesystem::remove_all(entry);
      const FaultBoard board = FaultBoard::Existing(mountPoint, work.Path());
      CheckAfterCut(board, uncut, operation, true, label, tally);
      ::umount2(mountPoint.c_str(), MNT_DETACH);
    }
  Print("power cuts", operation.name, tally);
  EXPECT_EQ(tally.torn, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, PowerCuts, ::testing::ValuesIn(MultiStepOperations()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace faults
