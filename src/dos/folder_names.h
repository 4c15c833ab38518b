// The names one folder holds, read once for work that adds many files to it (a
// round of imports): which DOS names stand for an entry already, by its host
// name, by the same ignoring case or as the short alias of a long name, kept up
// to date with the names the work adds. Others may change the folder meanwhile;
// a copy still takes its name only if nothing has taken it (see WholeFileCopy).
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

struct DosWorld;

class FolderNames {
 public:
  // Reads the folder of the DOS directory path; false when it cannot be read.
  bool Read(DosWorld& dos, const std::string& dosDirectory);
  // The folder's host path.
  const std::string& HostFolder() const { return host_; }
  // True when the DOS name (CP437) stands for an entry of the folder.
  bool Holds(const std::string& dosName);
  // The host path a new entry of that DOS name gets: the name as it is spelt.
  std::string HostPathOf(const std::string& dosName) const;
  // Takes in an entry that has just got the DOS name (CP437).
  void Add(const std::string& dosName);

 private:
  void NameAll();

  std::string host_;
  std::vector<std::string> names_;            // host names
  std::unordered_set<std::string> exact_;     // host names
  std::unordered_set<std::string> folded_;    // host names in ASCII capitals
  std::unordered_set<std::string> dosNames_;  // the DOS names a search shows
  // A long name came in: the aliases of the names after it may have moved.
  bool aliasesMoved_ = false;
};
