// Replaces a bulletin-board table so that the board is never without one: the new
// table goes to a fresh file beside it; at the end the old table becomes its backup
// and the new one takes the old name in one rename.
// Private to features/sorting/.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_identity.h"
#include "dos/dos_replacement.h"

struct DosWorld;

class TableReplacement {
 public:
  // read: the version of the table the new one is made from.
  bool Begin(DosWorld& dos, const std::string& table, const FileIdentity& read);

  // The new table is gathered in memory and written in one go at Finish.
  void Expect(std::size_t records) { pieces_.reserve(records); }
  // A record that may change after the call: it is copied.
  void Write(std::string_view record);
  // A record whose bytes stay as they are until Finish: it is not copied. One that
  // follows the last one in memory joins it.
  void WriteLasting(std::string_view record) {
    if (!pieces_.empty() && pieces_.back().data() + pieces_.back().size() == record.data())
      pieces_.back() = std::string_view(pieces_.back().data(), pieces_.back().size() + record.size());
    else
      pieces_.push_back(record);
  }
  // Keeps the old table as backup (byte for byte), then puts the new table in place.
  // False also when someone else changed the table since it was read: then it is
  // not replaced and TableChanged() is true.
  bool Finish(const std::string& backup);
  bool TableChanged() const { return next_.Changed(); }

 private:
  std::string table_;
  ReplacementFile next_;
  std::vector<std::string_view> pieces_;
  std::deque<std::string> copies_;  // the copied records; a deque does not move them
};
