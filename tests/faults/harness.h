// The steps every fault test shares: what the operation does uncut, and the
// checks on a board after a cut run and the next start.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "faults/fault_board.h"
#include "faults/operations.h"
#include "faults/outcome.h"
#include "faults/syscall_points.h"

namespace faults {

// Why fault tests cannot run here (not root, no strace), or nullopt.
std::optional<std::string> MissingForFaults();

// An operation run once whole on a fresh board under strace.
struct UncutRun {
  Snapshot old;                      // the board before
  Snapshot fresh;                    // the board after
  std::string log;                   // strace's log of the calls traced
  std::vector<std::string> folders;  // the board's root and its TMPDIR, as the log names them
  HeadlessRun run;
};
UncutRun RunUncut(const Operation& operation, const std::string& tracedCalls);
// Fails unless the uncut run changed exactly the operation's files.
void ExpectTheChanges(const Operation& operation, const UncutRun& uncut);

// A description file an archiver extracts into the program folder for the import.
bool IsDescriptionScratch(const std::string& path);

// A sanitizer's report or a crash message in a run's standard error.
bool HasSanitizerReport(const std::string& standardError);

// Checks a board after a cut run: every file old or new, nothing lost; then
// starts the program once more and checks that it leaves no own file, journal or
// work folder of a dead run, tears nothing, and leaves every area's files and
// list in agreement (no file in two areas, no copy without its entry). A board
// the next start left as it was before is given the operation once more, which
// must then do all of it. Failures are reported with label; tally counts the
// outcome and what was torn or lost.
void CheckAfterCut(const FaultBoard& board, const UncutRun& uncut, const Operation& operation, bool withErrorLog,
                   const std::string& label, Tally& tally);

// The points of a sample and, beside them, every call on the run's journal: its
// writes and flushes are tried in every run.
std::vector<CallPoint> SampleWithJournal(const std::vector<CallPoint>& all, std::size_t count, std::uint64_t seed);

// The seed for one operation's sample, from the run's seed.
std::uint64_t SeedFor(const std::string& operation);

}  // namespace faults
