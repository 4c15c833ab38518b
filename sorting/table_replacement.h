// Replaces a bulletin-board table so that the board is never without one: the new
// table goes to a fresh file beside it; at the end the old table becomes its backup
// and the new one takes the old name in one rename.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_fs.h"

class TableReplacement {
 public:
  bool Begin(const std::string& table);
  // Records are gathered and written in blocks.
  bool Write(std::string_view record);
  // Keeps the old table as backup (byte for byte), then puts the new table in place.
  bool Finish(const std::string& backup);

 private:
  bool Flush();

  std::string table_;
  ReplacementFile next_;
  std::string pending_;
};
