#include "faults/harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "dos/run_journal.h"

namespace faults {

std::optional<std::string> MissingForFaults() {
  if (::geteuid() != 0) return "fault tests need root";
  if (std::system("strace -V >/dev/null 2>&1") != 0) return "fault tests need strace";
  return std::nullopt;
}

UncutRun RunUncut(const Operation& operation, const std::string& tracedCalls) {
  UncutRun uncut;
  // These folders are local to the call, so the snapshots and the log are read into the result
  // before it returns. The log has its own folder and so cannot turn up among the board's files.
  TempDir root, work, logs;
  FaultBoard board(root.Path(), work.Path());
  uncut.old = board.Files(true);
  const std::string log = logs / "trace.log";
  uncut.run = board.Run(operation, TraceCommand(tracedCalls, log));
  uncut.fresh = board.Files(true);
  uncut.log = ReadFileBytes(log);
  uncut.folders = {root.Path(), work.Path()};
  return uncut;
}

void ExpectTheChanges(const Operation& operation, const UncutRun& uncut) {
  std::vector<std::string> changed;
  for (const auto& [path, bytes] : uncut.old)
    if (!uncut.fresh.contains(path) || uncut.fresh.at(path) != bytes) changed.push_back(path);
  // The first loop covers removed and altered files, this one only new paths, so no path is listed
  // twice.
  for (const auto& [path, bytes] : uncut.fresh)
    if (!uncut.old.contains(path)) changed.push_back(path);
  std::sort(changed.begin(), changed.end());
  std::vector<std::string> expected = operation.changes;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(changed, expected) << uncut.run.standardError;
}

bool IsDescriptionScratch(const std::string& path) {
  std::string lower = path;
  // Folds the case so that either spelling matches. tolower is undefined for negative values,
  // hence the cast to unsigned char.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower == "c/prog/file_id.diz" || lower == "c/prog/desc.sdi";
}

bool HasSanitizerReport(const std::string& standardError) {
  for (const char* mark : {"Sanitizer", "runtime error:", "Segmentation fault", "terminate called"})
    if (standardError.find(mark) != std::string::npos) return true;
  return false;
}

void CheckAfterCut(const FaultBoard& board, const UncutRun& uncut, const Operation& operation, bool withErrorLog,
                   const std::string& label, Tally& tally) {
  ++tally.checked;
  auto check = [&](const Snapshot& files, const char* when) {
    std::vector<std::string> faults = TornFiles(uncut.old, uncut.fresh, files, operation.alsoAs);
    for (const std::string& lost : LostFiles(uncut.old, uncut.fresh, files, operation.alsoAs)) faults.push_back(lost);
    for (const std::string& fault : faults) ADD_FAILURE() << label << " " << when << ": " << fault;
    return !faults.empty();
  };
  // While the run lives, the archiver's description files lie in the program
  // folder; the next start must have removed them.
  Snapshot cut = board.Files(withErrorLog);
  std::erase_if(cut, [](const auto& file) { return IsDescriptionScratch(file.first); });
  bool faulty = check(cut, "after the cut");
  const HeadlessRun next = board.Run("");
  EXPECT_EQ(next.status, 3) << label << " next start: " << next.standardError;
  const Snapshot started = board.Files(withErrorLog);
  faulty = check(started, "after the next start") || faulty;
  for (const std::string& left : board.Leftovers()) {
    ADD_FAILURE() << label << " left after the next start: " << left;
    faulty = true;
  }
  for (const std::string& disagreement : DisagreeingAreas(uncut.old, started)) {
    ADD_FAILURE() << label << " after the next start: " << disagreement;
    faulty = true;
  }
  if (board.Files() == FaultBoard::Without(uncut.old, "c/PROG/davazad.err")) {
    // Undone: the operation can simply be done again.
    const HeadlessRun rerun = board.Run(operation);
    if (board.Files() != FaultBoard::Without(uncut.fresh, "c/PROG/davazad.err")) {
      ADD_FAILURE() << label << ": done again after the next start, the operation does not do what it does uncut\n"
                    << rerun.standardError << rerun.standardOutput;
      faulty = true;
    }
  }
  if (faulty) ++tally.torn;
}

std::vector<CallPoint> SampleWithJournal(const std::vector<CallPoint>& all, std::size_t count, std::uint64_t seed) {
  std::vector<CallPoint> points = Sample(all, count, seed);
  for (const CallPoint& call : all)
    if (call.line.find(std::string("/") + kJournalName) != std::string::npos &&
        std::find(points.begin(), points.end(), call) == points.end())
      points.push_back(call);
  return points;
}

// Mixing in the name gives each operation its own seed, while the same FaultSeed gives the same
// seeds again with the same standard library.
std::uint64_t SeedFor(const std::string& operation) { return FaultSeed() ^ std::hash<std::string>{}(operation); }

}  // namespace faults
