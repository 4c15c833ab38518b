// Another program appends a line to each file list of an operation, as a board
// does for an upload, at a sampled call of the operation on the board's files
// (a look at a file as well as a change): stopped there, the other program
// starts its append and the run goes on (a list held by the program for a
// moment holds the other program up, as the system does). The lists end as the
// operation leaves them uncut with that line once more, wherever it went.
// DAVAZAD_FAULT_SEED repeats a sample; DAVAZAD_FAULT_POINTS=all tries every call.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "faults/harness.h"

namespace faults {
namespace {

// Of a kind no operation chooses by its wildcard.
constexpr const char* kLine = "ANDERS.ARJ von einem anderen Programm\r\n";

// The lists the operation changes, below the board's root.
std::vector<std::string> ListsOf(const Operation& operation) {
  std::vector<std::string> lists;
  for (const std::string& path : operation.changes)
    if (path.ends_with(".BBS")) lists.push_back(path);
  return lists;
}

// What another program does, in a process of its own: one write at the end of
// each list. Its status: 0 when every line went in.
pid_t AppendLines(const std::vector<std::string>& paths) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  int status = 0;
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0 || ::write(fd, kLine, std::strlen(kLine)) != static_cast<ssize_t>(std::strlen(kLine))) status = 1;
    if (fd >= 0) ::close(fd);
  }
  ::_exit(status);
}

// The calls a run makes on the board's files, looking or changing.
constexpr const char* kBoardCalls =
    "openat,newfstatat,statx,fstat,lstat,stat,fcntl,read,pread64,getdents64,close,write,pwrite64,rename,renameat,"
    "renameat2,link,linkat,unlink,unlinkat,fsync,fdatasync,ftruncate,fchmod,fchown,utimensat,copy_file_range";

std::vector<Operation> ListWritingOperations() {
  std::vector<Operation> operations;
  for (const Operation& operation : WritingOperations())
    if (!ListsOf(operation).empty()) operations.push_back(operation);
  return operations;
}

// The calls just before a list gets its new version that look at the list: the
// moments a change of the list can slip between the last look and the rename.
// Tried in every run, beside the sample.
std::vector<CallPoint> LastLooksBeforeRenames(const std::vector<CallPoint>& calls) {
  std::vector<CallPoint> looks;
  for (std::size_t k = 0; k < calls.size(); ++k) {
    if (!calls[k].syscall.starts_with("rename")) continue;
    const std::size_t to = calls[k].line.rfind(".BBS\"");
    if (to == std::string::npos) continue;
    const std::size_t from = calls[k].line.rfind('"', to - 1) + 1;
    const std::string list = calls[k].line.substr(from, to + 4 - from);
    for (std::size_t back = 1; back <= 8 && back <= k; ++back)
      if (calls[k - back].line.find(list) != std::string::npos) looks.push_back(calls[k - back]);
  }
  return looks;
}

class AnotherWriter : public ::testing::TestWithParam<Operation> {};

TEST_P(AnotherWriter, ALineAppendedAtAnyCallEndsUpInTheListOnce) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  const Operation& operation = GetParam();
  const UncutRun uncut = RunUncut(operation, kBoardCalls);
  ASSERT_TRUE(uncut.run.status == 0 || uncut.run.status == 3) << uncut.run.standardError;
  std::vector<std::string> syscalls;
  for (std::string_view rest = kBoardCalls; !rest.empty();) {
    const std::size_t comma = rest.find(',');
    syscalls.emplace_back(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  const std::vector<CallPoint> all = CallsOf(uncut.log, syscalls, {uncut.folders.front()});
  ASSERT_FALSE(all.empty()) << uncut.log;
  const std::uint64_t seed = SeedFor("writer " + operation.name);
  std::printf("seed %llu (DAVAZAD_FAULT_SEED=%llu), %zu calls on the board\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(FaultSeed()), all.size());
  Tally tally;
  std::vector<CallPoint> points = Sample(all, PointBudget(12), seed);
  for (const CallPoint& look : LastLooksBeforeRenames(all))
    if (std::find(points.begin(), points.end(), look) == points.end()) points.push_back(look);
  for (const CallPoint& point : points) {
    const std::string label = point.syscall + " #" + std::to_string(point.ordinal) + " (" + point.line + ")";
    TempDir root, work;
    FaultBoard board(root.Path(), work.Path());
    std::vector<std::string> lists;
    for (const std::string& list : ListsOf(operation)) lists.push_back(board.root + "/" + list);
    bool reached = false;
    pid_t writer = 0;
    const HeadlessRun run = board.Run(operation, PauseCommand(point), [&](int pid) {
      reached = ActAtPause(pid, [&] { writer = AppendLines(lists); });
    });
    ++tally.tried;
    // A check finds the line's file missing: a finding, no failure.
    EXPECT_TRUE(run.status == 0 || run.status == 1 || run.status == 3) << label << ": " << run.standardError;
    ASSERT_TRUE(reached) << label << " was not reached";
    int writerStatus = -1;
    ASSERT_EQ(::waitpid(writer, &writerStatus, 0), writer);
    EXPECT_EQ(writerStatus, 0) << label << ": the other program could not append";
    ++tally.checked;
    const Snapshot files = board.Files();
    bool faulty = false;
    for (const std::string& list : ListsOf(operation)) {
      std::string bytes = files.count(list) ? files.at(list) : "";
      const std::size_t at = bytes.find(kLine);
      if (at == std::string::npos) {
        ADD_FAILURE() << label << ": the line is lost from " << list << ":\n" << bytes;
        faulty = true;
        continue;
      }
      bytes.erase(at, std::strlen(kLine));
      if (bytes != uncut.fresh.at(list)) {
        ADD_FAILURE() << label << ": " << list << " is not the uncut list and the line:\n" << files.at(list);
        faulty = true;
      }
    }
    if (faulty) ++tally.torn;
  }
  Print("another writer", operation.name, tally);
  EXPECT_EQ(tally.torn, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, AnotherWriter, ::testing::ValuesIn(ListWritingOperations()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace faults
