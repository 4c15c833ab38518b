// The writing operations of the program, each as the keys that run it once on
// a fresh FaultBoard from the main menu to the end of the keys.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace faults {

struct Operation {
  std::string name;  // a test name: letters and digits
  std::string keys;
  std::vector<std::string> changes;    // files (below the board's root) the whole run changes, makes or removes
  bool needsSpace = true;              // false: a full disk cannot stop it (it changes only times, or frees room first)
  std::vector<std::string> arguments;  // a command without a screen in place of the menu: its words
  // Files that a cut may also leave with the bytes of another file of the board
  // before: an imported archive whose box info was not packed in yet is the
  // carrier's archive.
  std::map<std::string, std::string> alsoAs = {};
};

const std::vector<Operation>& WritingOperations();

inline std::ostream& operator<<(std::ostream& out, const Operation& operation) { return out << operation.name; }

}  // namespace faults
