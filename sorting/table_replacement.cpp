#include "sorting/table_replacement.h"


bool TableReplacement::Begin(const std::string& table) {
  table_ = table;
  return next_.Open(table);
}

bool TableReplacement::Write(std::string_view record) {
  pending_.append(record);
  return pending_.size() < 64 * 1024 || Flush();
}

bool TableReplacement::Flush() {
  bool written = next_.Write(pending_);
  pending_.clear();
  return written;
}

bool TableReplacement::Finish(const std::string& backup) {
  if (!Flush()) return false;
  return next_.CommitWithBackup(backup);
}
