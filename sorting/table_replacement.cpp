#include "sorting/table_replacement.h"

bool TableReplacement::Begin(const std::string& table, const FileIdentity& read) {
  table_ = table;
  if (!next_.Open(table)) return false;
  next_.KeepUnchangedSince(read);
  return true;
}

bool TableReplacement::Write(std::string_view record) {
  pending_.append(record);
  return WriteWholeBlocks(next_, pending_);
}

bool TableReplacement::Finish(const std::string& backup) {
  bool written = next_.Write(pending_);
  pending_.clear();
  if (!written) return false;
  return next_.CommitWithBackup(backup);
}
