#include "sorting/table_replacement.h"

#include <vector>

bool TableReplacement::Begin(const std::string& table) {
  table_ = table;
  return next_.Open(table);
}

bool TableReplacement::Finish(const std::string& backup) {
  DosFile old;
  if (!old.Open(table_, DosFile::kRead)) return false;
  ReplacementFile copy;
  if (!copy.Open(backup)) return false;
  std::vector<char> block(64 * 1024);
  for (;;) {
    std::size_t got = old.Read(block.data(), block.size());
    if (got == 0) break;
    if (!copy.File().Write(block.data(), got)) return false;
  }
  old.Close();
  if (!copy.Commit()) return false;
  return next_.Commit();
}
