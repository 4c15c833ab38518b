#include "features/sorting/table_replacement.h"
#include "dos/dos_identity.h"

bool TableReplacement::Begin(DosWorld& dos, const std::string& table, const FileIdentity& read) {
  table_ = table;
  if (!next_.Open(dos, table)) return false;
  next_.KeepUnchangedSince(read);
  return true;
}

void TableReplacement::Write(std::string_view record) {
  copies_.emplace_back(record);
  WriteLasting(copies_.back());
}

bool TableReplacement::Finish(const std::string& backup) {
  const bool written = next_.WriteGathered(pieces_);
  pieces_.clear();
  copies_.clear();
  if (!written) return false;
  return next_.CommitWithBackup(backup);
}
