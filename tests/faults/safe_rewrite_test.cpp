// The safe rewrite of a list, a table and the settings in the real binary: what a
// power cut would expose is its order (the new file flushed, renamed over the
// old one, the folder flushed), and a folder flush that fails after the rename
// is a failure of that rewrite, not a success.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "dos/exit_status.h"
#include "faults/harness.h"

namespace faults {
namespace {

const Operation& OperationNamed(const std::string& name) {
  for (const Operation& operation : WritingOperations())
    if (operation.name == name) return operation;
  throw std::runtime_error("no operation " + name);
}

// A rewrite in the real binary: the operation and the file it replaces.
struct Rewrite {
  const char* operation;
  const char* target;  // below the board's root
};
const Rewrite kRewrites[] = {
    {"DeletePass", "c/PB/SPIELE.BBS"},     // a file list
    {"FileAreaSort", "c/PB/filecfg.pro"},  // a table, with its backup
    {"SetupSave", "c/PROG/davazad.cfg"},   // the settings
};

// The n-th quoted text of a logged call (0 = the first): a path it names.
std::string Quoted(const std::string& line, int n) {
  std::size_t open = line.find('"');
  for (; n > 0 && open != std::string::npos; --n) open = line.find('"', line.find('"', open + 1) + 1);
  if (open == std::string::npos) return "";
  return line.substr(open + 1, line.find('"', open + 1) - open - 1);
}

// The path strace shows for the descriptor of a flush: fsync(3</path>).
std::string FlushedPath(const std::string& line) {
  const std::size_t angle = line.find('<');
  return angle == std::string::npos ? "" : line.substr(angle + 1, line.find('>', angle) - angle - 1);
}

// The logged calls of the rewrite of target: its new file's last flush before
// the rename of that file over target, the rename, and the flush of target's
// folder before any further rename, as their places in the log (nullopt for a
// call that is not there).
struct RewriteCalls {
  std::optional<std::size_t> flush, rename, folderFlush;
  std::optional<CallPoint> folderFlushPoint;
};
RewriteCalls FindRewrite(const std::vector<CallPoint>& calls, const std::string& target) {
  RewriteCalls found;
  const std::string folder = target.substr(0, target.rfind('/'));
  std::string newFile;
  for (std::size_t k = 0; k < calls.size(); ++k) {
    const CallPoint& call = calls[k];
    const bool isRename = call.syscall.starts_with("rename");
    // The folder flush belongs to this rename only before the next one.
    if (isRename && found.rename) break;
    if (isRename) {
      if (Quoted(call.line, 1) == target) {
        found.rename = k;
        newFile = Quoted(call.line, 0);
      }
    }
    if (call.syscall == "fsync" && found.rename && !found.folderFlush && FlushedPath(call.line) == folder) {
      found.folderFlush = k;
      found.folderFlushPoint = call;
    }
  }
  // The last flush of the new file before it got its name.
  for (std::size_t k = 0; found.rename && k < *found.rename; ++k)
    if (calls[k].syscall == "fsync" && FlushedPath(calls[k].line) == newFile) found.flush = k;
  return found;
}

TEST(SafeRewrite, TheNewFileIsFlushedRenamedAndItsFolderFlushedInThisOrder) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  for (const Rewrite& rewrite : kRewrites) {
    const UncutRun uncut = RunUncut(OperationNamed(rewrite.operation), "fsync,rename,renameat,renameat2");
    ASSERT_TRUE(uncut.run.status == 0 || uncut.run.status == 3) << rewrite.operation << uncut.run.standardError;
    const std::string target = uncut.folders.front() + "/" + rewrite.target;
    const RewriteCalls calls =
        FindRewrite(CallsOf(uncut.log, {"fsync", "rename", "renameat", "renameat2"}, uncut.folders), target);
    ASSERT_TRUE(calls.rename) << rewrite.operation << ": no rename onto " << target << "\n" << uncut.log;
    EXPECT_TRUE(calls.flush) << rewrite.operation << ": the new file is not flushed before its rename\n" << uncut.log;
    EXPECT_TRUE(calls.folderFlush) << rewrite.operation << ": the folder is not flushed after the rename\n"
                                   << uncut.log;
  }
}

TEST(SafeRewrite, AFolderFlushThatFailsAfterTheRenameIsReported) {
  if (const auto missing = MissingForFaults()) GTEST_SKIP() << *missing;
  for (const Rewrite& rewrite : kRewrites) {
    const Operation& operation = OperationNamed(rewrite.operation);
    const UncutRun uncut = RunUncut(operation, "fsync,rename,renameat,renameat2");
    const std::string target = uncut.folders.front() + "/" + rewrite.target;
    const RewriteCalls calls =
        FindRewrite(CallsOf(uncut.log, {"fsync", "rename", "renameat", "renameat2"}, uncut.folders), target);
    ASSERT_TRUE(calls.folderFlushPoint) << rewrite.operation << "\n" << uncut.log;
    TempDir root, work;
    FaultBoard board(root.Path(), work.Path());
    const HeadlessRun run = board.Run(operation, InjectCommand(*calls.folderFlushPoint, "error=EIO"));
    EXPECT_EQ(run.status, exit_status::kFailure) << rewrite.operation << ": " << run.standardError;
    EXPECT_NE(run.standardError.find("Fehler 57"), std::string::npos) << rewrite.operation << ": " << run.standardError;
  }
}

}  // namespace
}  // namespace faults
