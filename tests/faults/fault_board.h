// The board the fault tests cut: drive C: with the program folder, the Probo
// folder, three file areas and a copy path; drive F: a carrier with an archive
// that holds a description and a plain file. Built under any folder (a temporary
// one, a small tmpfs, a loop-mounted image), with a private TMPDIR for the runs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "faults/operations.h"
#include "support/headless.h"

namespace faults {

// Every file of the board: its path below the board's root and its bytes.
using Snapshot = std::map<std::string, std::string>;

struct FaultBoard {
  // Lays the board out in root/c and root/cd (root must exist; nothing else in
  // it counts); work is the TMPDIR of the runs.
  FaultBoard(const std::string& root, const std::string& work);
  // A board laid out under root before (the repaired copy of one, say), as it is.
  static FaultBoard Existing(const std::string& root, const std::string& work);

  std::string root;
  std::string work;
  struct AsItIs {};
  FaultBoard(const std::string& root, const std::string& work, AsItIs) : root(root), work(work) {}
  std::string c = root + "/c";
  std::string cd = root + "/cd";

  // A headless run on this board, under wrapper (strace ...) when given.
  HeadlessRun Run(const std::string& keys, const std::vector<std::string>& wrapper = {},
                  const std::vector<std::string>& arguments = {},
                  const std::function<void(int pid)>& whileRunning = {}) const;
  // The operation's run: its keys, or its command without a screen.
  HeadlessRun Run(const Operation& operation, const std::vector<std::string>& wrapper = {},
                  const std::function<void(int pid)>& whileRunning = {}) const {
    return Run(operation.keys, wrapper, operation.arguments, whileRunning);
  }
  // Every file of the board but the lock file, the run's journal, the error log
  // (kept when withErrorLog) and the program's own temporary files.
  Snapshot Files(bool withErrorLog = false) const;
  // The same of a board laid out under root (a copy of one, say).
  static Snapshot Read(const std::string& root, bool withErrorLog = false);
  // A snapshot without one of its files.
  static Snapshot Without(Snapshot files, const std::string& path) {
    files.erase(path);
    return files;
  }
  // Own files (".davazad-...") and journals anywhere on the board, and work
  // folders ("davazad-PID-UNIQUE") in the TMPDIR, as paths.
  std::vector<std::string> Leftovers() const;
};

// The download folders and their lists, as paths below the root.
struct AreaPlace {
  std::string list;
  std::string folder;
};
const std::vector<AreaPlace>& AreaPlaces();
// The carrier's folder below the root.
inline constexpr const char* kCarrier = "cd";

}  // namespace faults
