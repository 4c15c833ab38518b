// Replaces a bulletin-board table so that the board is never without one: the new
// table goes to a fresh file beside it; at the end the old table is copied to its
// backup and the new one takes the old name in one rename.
#pragma once

#include <string>

#include "platform/dos_fs.h"

class TableReplacement {
 public:
  bool Begin(const std::string& table);
  bool Write(const std::string& record) { return next_.Write(record); }
  // Writes the backup (a byte copy of the old table), then puts the new table in place.
  bool Finish(const std::string& backup);

 private:
  std::string table_;
  ReplacementFile next_;
};
