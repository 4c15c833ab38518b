// Each writing operation with an error injected at a sampled call on the board:
// a full or failing disk on write, fsync, fdatasync and close, a refusal on
// openat, rename and unlink. The program does not crash, ends normally or
// through its failure path with a notice, and every file is old or new.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "dos/exit_status.h"
#include "faults/harness.h"

namespace faults {
namespace {

struct ErrorKind {
  std::vector<std::string> syscalls;
  std::vector<std::string> errors;
};
const ErrorKind kErrorKinds[] = {
    {{"write", "pwrite64", "fsync", "fdatasync", "close"}, {"ENOSPC", "EIO"}},
    {{"openat", "rename", "renameat", "renameat2", "unlink", "unlinkat"}, {"EACCES", "EPERM"}},
};

// Every call on the board that an error kind applies to, with each of its errors.
// Opens only for writing: a refused read changes what the run works from (a
// settings file it cannot read gives other settings to save), not how it writes.
std::vector<CallPoint> Candidates(const UncutRun& uncut, std::vector<std::string>& errors) {
  std::vector<CallPoint> points;
  for (const ErrorKind& kind : kErrorKinds)
    for (const CallPoint& call : CallsOf(uncut.log, kind.syscalls, uncut.folders))
      for (const std::string& error : kind.errors) {
        if (!ChangesAFile(call.syscall, call.line)) continue;
        points.push_back(call);
        errors.push_back(error);
      }
  return points;
}

class InjectedErrors : public ::testing::TestWithParam<Operation> {};

TEST_P(InjectedErrors, NoCrashANoticeAndEveryFileOldOrNew) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  const Operation& operation = GetParam();
  const UncutRun uncut = RunUncut(operation,
                                  "write,pwrite64,fsync,fdatasync,close,openat,rename,renameat,"
                                  "renameat2,unlink,unlinkat");
  ASSERT_TRUE(uncut.run.status == 0 || uncut.run.status == 3) << uncut.run.standardError;
  std::vector<std::string> errors;
  std::vector<CallPoint> candidates = Candidates(uncut, errors);
  ASSERT_FALSE(candidates.empty()) << uncut.log;
  // Each candidate once, with its error in its line so that the sample keeps it.
  for (std::size_t k = 0; k < candidates.size(); ++k) candidates[k].line = errors[k] + " " + candidates[k].line;
  const std::uint64_t seed = SeedFor("errors " + operation.name);
  std::printf("seed %llu (DAVAZAD_FAULT_SEED=%llu), %zu candidates\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(FaultSeed()), candidates.size());
  Tally tally;
  for (const CallPoint& point : Sample(candidates, PointBudget(24), seed)) {
    const std::string error = point.line.substr(0, point.line.find(' '));
    const std::string label = point.syscall + " #" + std::to_string(point.ordinal) + " " + point.line;
    TempDir root, work;
    FaultBoard board(root.Path(), work.Path());
    const HeadlessRun run = board.Run(operation, InjectCommand(point, "error=" + error));
    ++tally.tried;
    // A command may also end with findings: a box info it could not pack in.
    const bool findings = !operation.arguments.empty() && run.status == exit_status::kFindings;
    EXPECT_TRUE(run.status == 0 || run.status == exit_status::kFailure || run.status == 3 || findings)
        << label << ": status " << run.status;
    EXPECT_FALSE(HasSanitizerReport(run.standardError)) << label << ": " << run.standardError;
    if (run.status == exit_status::kFailure || findings) {
      // A command without a screen says a refusal as a finding on its output.
      const std::string notice = run.standardError + (operation.arguments.empty() ? "" : run.standardOutput);
      EXPECT_NE(notice, "") << label << ": a failure without its notice";
    }
    CheckAfterCut(board, uncut, operation, false, label, tally);
  }
  Print("injected errors", operation.name, tally);
  EXPECT_EQ(tally.torn, 0);
}

TEST(InjectedErrors, ADeletePassThatCannotReadTheFolderKeepsTheEntry) {
  // The folder holds SPIEL.ZIP in small letters, so the pass must read the folder
  // to find it. That listing is refused: the file may be there, so its line stays.
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  const Operation& pass = WritingOperations()[3];
  ASSERT_EQ(pass.name, "DeletePass");
  const auto inSmallLetters = [](const FaultBoard& board) {
    std::filesystem::rename(board.c + "/DL/SPIELE/SPIEL.ZIP", board.c + "/DL/SPIELE/spiel.zip");
  };
  TempDir tracedRoot, tracedWork, logs;
  FaultBoard traced(tracedRoot.Path(), tracedWork.Path());
  inSmallLetters(traced);
  const std::string log = logs / "trace.log";
  const HeadlessRun uncut = traced.Run(pass, TraceCommand("openat", log));
  ASSERT_TRUE(uncut.status == 0 || uncut.status == 3) << uncut.standardError;
  ASSERT_FALSE(traced.Files().contains("c/DL/SPIELE/spiel.zip")) << "the pass did not find the file";
  std::vector<CallPoint> listings;
  for (const CallPoint& call : CallsOf(ReadFileBytes(log), {"openat"}, {tracedRoot.Path(), tracedWork.Path()}))
    if (call.line.find("/c/DL/SPIELE\", O_RDONLY") != std::string::npos) listings.push_back(call);
  ASSERT_FALSE(listings.empty()) << ReadFileBytes(log);
  int kept = 0;
  for (const CallPoint& listing : listings) {
    TempDir root, work;
    FaultBoard board(root.Path(), work.Path());
    inSmallLetters(board);
    const HeadlessRun run = board.Run(pass.keys, InjectCommand(listing, "error=EACCES"));
    EXPECT_TRUE(run.status == 0 || run.status == 3) << listing.line << run.standardError;
    const Snapshot files = board.Files();
    if (!files.contains("c/DL/SPIELE/spiel.zip")) continue;  // refused after the deletion
    ++kept;
    const std::vector<std::string> listed = ListedNames(files.at("c/PB/SPIELE.BBS"));
    EXPECT_EQ(listed, (std::vector<std::string>{"SPIEL.ZIP", "ANDERE.ZIP"})) << listing.line;
  }
  EXPECT_GT(kept, 0) << "no refusal came before the deletion";
}

TEST(InjectedErrors, AWriteTestThatFailsForWantOfRoomSaysSoNotCd) {
  // The import's write test of the download folder refused for want of room
  // (or by a failing disk): the notice names that, and the import goes on.
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  const Operation& import = WritingOperations()[6];
  ASSERT_EQ(import.name, "Import");
  const UncutRun uncut = RunUncut(import, "openat");
  std::vector<CallPoint> probes;
  for (const CallPoint& call : CallsOf(uncut.log, {"openat"}, uncut.folders))
    if (call.line.find("/c/DL/SPIELE/.davazad-probe-") != std::string::npos) probes.push_back(call);
  ASSERT_EQ(probes.size(), 1u) << uncut.log;
  for (const auto& [error, reason] : {std::pair{"ENOSPC", "kein Platz mehr auf dem Datenträger"},
                                      std::pair{"EIO", "Ein-/Ausgabefehler des Datenträgers"}}) {
    TempDir root, work;
    FaultBoard board(root.Path(), work.Path());
    const Snapshot before = board.Files();
    // The notice, then Esc in the area list and the browser, Q.
    const HeadlessRun run = board.Run("<Return>f<Return><Return><dump><Return><Esc><Esc>Q",
                                      InjectCommand(probes[0], std::string("error=") + error));
    EXPECT_EQ(run.status, 0) << error << run.standardError;
    ASSERT_FALSE(run.dumps.empty());
    bool named = false, cd = false;
    for (const std::string& row : run.dumps[0].rows) {
      named = named || row.find(reason) != std::string::npos;
      cd = cd || row.find("CD-Laufwerk") != std::string::npos;
    }
    EXPECT_TRUE(named) << error;
    EXPECT_FALSE(cd) << error;
    EXPECT_EQ(board.Files(), before) << error;
  }
}

// The flushes of a folder right after a new version of a file was renamed into
// it: fsync of that folder following a rename of one of the program's new files.
std::vector<CallPoint> FolderFlushesAfterReplacing(const UncutRun& uncut) {
  std::vector<CallPoint> flushes;
  std::string folder;  // of the last replacement, until its flush
  for (const CallPoint& call : CallsOf(uncut.log, {"rename", "renameat", "renameat2", "fsync"}, uncut.folders)) {
    if (call.syscall != "fsync") {
      const std::size_t from = call.line.find("/.davazad-new-");
      const std::size_t quote = call.line.find('"');
      folder = from == std::string::npos ? "" : call.line.substr(quote + 1, from - quote - 1);
      continue;
    }
    if (!folder.empty() && call.line.find("<" + folder + ">") != std::string::npos) flushes.push_back(call);
    folder.clear();
  }
  return flushes;
}

class FolderFlushAfterReplacing : public ::testing::TestWithParam<Operation> {};

// EIO when the folder is flushed after a list or table took its new version:
// the run ends through the failure path (status 74) and says that the flush of
// the folder failed, not that the file was not written; every file is old or new.
TEST_P(FolderFlushAfterReplacing, FailsSayingWhatFailed) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  const Operation& operation = GetParam();
  const UncutRun uncut = RunUncut(operation, "rename,renameat,renameat2,fsync");
  ASSERT_TRUE(uncut.run.status == 0 || uncut.run.status == 3) << uncut.run.standardError;
  const std::vector<CallPoint> flushes = FolderFlushesAfterReplacing(uncut);
  ASSERT_FALSE(flushes.empty()) << uncut.log;
  Tally tally;
  for (const CallPoint& point : flushes) {
    const std::string label = point.syscall + " #" + std::to_string(point.ordinal) + " " + point.line;
    TempDir root, work;
    FaultBoard board(root.Path(), work.Path());
    const HeadlessRun run = board.Run(operation, InjectCommand(point, "error=EIO"));
    ++tally.tried;
    EXPECT_EQ(run.status, exit_status::kFailure) << label << run.standardError << run.standardOutput;
    EXPECT_NE(run.standardError.find("Fehler 57 beim Sichern des Verzeichnisses nach dem Ersetzen von "),
              std::string::npos)
        << label << run.standardError;
    EXPECT_NE(run.standardError.find("Ein-/Ausgabefehler des Datenträgers"), std::string::npos) << label;
    CheckAfterCut(board, uncut, operation, false, label, tally);
  }
  Print("folder flush after replacing", operation.name, tally);
  EXPECT_EQ(tally.torn, 0);
}

// The operations that give a file a new version (a copy or a date is no new version).
std::vector<Operation> ReplacingOperations() {
  std::vector<Operation> replacing;
  for (const Operation& operation : WritingOperations())
    if (operation.name != "CopyToCopyPath" && operation.name != "DateRenewal") replacing.push_back(operation);
  return replacing;
}

INSTANTIATE_TEST_SUITE_P(Operations, FolderFlushAfterReplacing, ::testing::ValuesIn(ReplacingOperations()),
                         [](const auto& info) { return info.param.name; });

TEST(InjectedErrors, AListWhoseModeCannotBeSetIsNoMoreOpenThanBefore) {
  // The lists of the move are kept from others; every fchmod is refused. The new
  // versions must keep them so: the mode of a new file is at most the old one's.
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  const Operation& move = WritingOperations()[2];
  ASSERT_EQ(move.name, "Move");
  TempDir root, work;
  FaultBoard board(root.Path(), work.Path());
  const std::string source = board.c + "/PB/SPIELE.BBS", target = board.c + "/PB/TOOLS.BBS";
  ASSERT_EQ(::chmod(source.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const std::string before = ReadFileBytes(source);
  const HeadlessRun run = board.Run(move, {"strace", "-qq", "-o", "/dev/null", "-e", "trace=fchmod,fchmodat", "-e",
                                           "inject=fchmod,fchmodat:error=EPERM"});
  EXPECT_TRUE(run.status == 0 || run.status == 3) << run.standardError;
  EXPECT_NE(ReadFileBytes(source), before) << "the move did not rewrite the list";
  EXPECT_EQ(std::filesystem::status(source).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
}

INSTANTIATE_TEST_SUITE_P(Operations, InjectedErrors, ::testing::ValuesIn(WritingOperations()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace faults
