// Replaces a bulletin-board table so that the board is never without one: the new
// table goes to a fresh file beside it; at the end the old table becomes its backup
// and the new one takes the old name in one rename.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_fs.h"

// Writes the whole blocks of 64 KiB gathered in pending and keeps the rest for
// later: a write that ends inside a page makes the file system take that page
// twice, on writing and on flushing.
template <typename File>
bool WriteWholeBlocks(File& file, std::string& pending) {
  constexpr std::size_t kBlock = 64 * 1024;
  if (pending.size() < kBlock) return true;
  std::size_t whole = pending.size() - pending.size() % kBlock;
  bool written = file.Write(std::string_view(pending).substr(0, whole));
  pending.erase(0, whole);
  return written;
}

class TableReplacement {
 public:
  // read: the version of the table the new one is made from.
  bool Begin(const std::string& table, const FileIdentity& read);

  // Records are gathered and written in blocks.
  bool Write(std::string_view record);
  // Keeps the old table as backup (byte for byte), then puts the new table in place.
  // False also when someone else changed the table since it was read: then it is
  // not replaced and TableChanged() is true.
  bool Finish(const std::string& backup);
  bool TableChanged() const { return next_.Changed(); }

 private:

  std::string table_;
  ReplacementFile next_;
  std::string pending_;
};
