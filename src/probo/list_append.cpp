// Adding lines to a file list, and taking them out again when a move is undone.
// The old text is carried byte for byte; the new lines go where every reader of
// the list sees them: before a Ctrl-Z, on a line of their own.
#include <string_view>

#include "dos/dos_file.h"
#include "dos/dos_replacement.h"
#include "dos/dos_search.h"
#include "dos/failure.h"
#include "probo/file_list.h"

namespace {

constexpr std::size_t kBlock = 1 << 20;
constexpr int kReadings = 5;  // readings of a list that others keep changing

// Follows the old text up to the place where new lines go: the bytes before the
// first Ctrl-Z. Zero bytes are no part of a line.
struct TextEnd {
  char last = '\0';          // the last byte before the place that is not a zero byte
  bool lastAfterCr = false;  // that byte came straight after a carriage return
  char previous = '\0';      // the byte before the one just seen

  void See(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (bytes[i] != '\0') {
        last = bytes[i];
        lastAfterCr = previous == '\r';
      }
      previous = bytes[i];
    }
  }
  // A line read up to here would still be open: new lines need a line end first.
  bool LineOpen() const { return last != '\0' && last != '\r' && !(last == '\n' && lastAfterCr); }
};

enum class Attempt { kWritten, kFailed, kChanged };

Attempt AppendOnce(DosWorld& dos, const std::string& listPath, const std::string& added, ListAddition& addition) {
  ReplacementFile list;
  DosFile old;
  const bool exists = FileExists(dos, listPath);
  if (exists && !old.Open(dos, listPath, DosFile::kRead)) return Attempt::kFailed;
  if (!list.Open(dos, listPath)) return Attempt::kFailed;
  list.KeepUnchangedSince(old.Identity());  // none when there was no list
  std::string block(kBlock, '\0');
  TextEnd end;
  std::uint64_t offset = 0;
  std::string behind;  // from the Ctrl-Z on
  while (old.IsOpen()) {
    const std::size_t got = old.Read(block.data(), block.size());
    if (got == 0) break;
    const std::size_t found = std::string_view(block.data(), got).find('\x1a');
    const bool eof = found != std::string_view::npos;
    const std::size_t text = eof ? found : got;
    end.See(block.data(), text);
    offset += text;
    if (!list.Write(std::string_view(block).substr(0, text))) return Attempt::kFailed;
    if (eof) {
      behind.assign(block, text, got - text);
      while (const std::size_t more = old.Read(block.data(), block.size())) behind.append(block, 0, more);
      break;
    }
  }
  addition.offset = offset;
  addition.bytes = (end.LineOpen() ? "\r\n" : "") + added;
  if (!list.Write(addition.bytes) || !list.Write(behind)) return Attempt::kFailed;
  if (list.Commit()) return Attempt::kWritten;
  return list.Changed() ? Attempt::kChanged : Attempt::kFailed;
}

}  // namespace

bool AppendListLines(DosWorld& dos, const std::string& listPath, const std::vector<std::string>& texts,
                     ListAddition* addition) {
  std::vector<std::string> lines;
  for (const std::string& text : texts) {
    std::string line = ListLineOf(text);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return AppendListText(dos, listPath, lines, addition);
}

bool AppendListText(DosWorld& dos, const std::string& listPath, const std::vector<std::string>& lines,
                    ListAddition* addition) {
  if (!RefuseLinkedList(dos, listPath)) return false;
  const std::string added = ListText(lines);
  ListAddition made;
  for (int reading = 1; reading <= kReadings; ++reading) {
    const Attempt attempt = AppendOnce(dos, listPath, added, made);
    if (attempt == Attempt::kChanged) continue;
    if (addition) *addition = made;
    return attempt == Attempt::kWritten;
  }
  Fail(dos, failure::kPathAccess);  // others never stopped writing it
  return false;
}

bool TakeBackListText(DosWorld& dos, const std::string& listPath, const ListAddition& addition) {
  if (!RefuseLinkedList(dos, listPath)) return false;
  for (int reading = 1; reading <= kReadings; ++reading) {
    DosFile old;
    if (!old.Open(dos, listPath, DosFile::kRead)) return false;
    std::string bytes(old.Size(), '\0');
    bytes.resize(old.ReadAt(0, bytes.data(), bytes.size()));
    if (addition.offset > bytes.size() || bytes.compare(addition.offset, addition.bytes.size(), addition.bytes) != 0)
      return false;
    ReplacementFile list;
    if (!list.Open(dos, listPath)) return false;
    list.KeepUnchangedSince(old.Identity());
    bytes.erase(addition.offset, addition.bytes.size());
    if (!list.Write(bytes)) return false;
    if (list.Commit()) return true;
    if (!list.Changed()) return false;
  }
  return false;
}
