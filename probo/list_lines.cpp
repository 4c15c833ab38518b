// The view's index of a list: where its lines begin, found in one pass over the
// list read block by block, and the lines of a page read from the open list.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/dos_fs.h"
#include "probo/file_list.h"

namespace {

constexpr char kEndOfText = 0x1A;
constexpr std::size_t kWindow = 64 * 1024;
// The list is read for its index in blocks that stay in the processor's cache.
constexpr std::size_t kIndexBlock = 128 * 1024;

// Calls found(i) for every CR in data[0, end), in order: sixteen bytes compared at
// a time, so that a list of short lines costs no call per line.
template <typename Found>
void ForEachCarriageReturn(const char* data, std::size_t end, Found found) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  for (; i + 16 <= end; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    for (unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr))); bits; bits &= bits - 1)
      found(i + static_cast<std::size_t>(__builtin_ctz(bits)));
  }
#endif
  for (; i < end; ++i)
    if (data[i] == '\r') found(i);
}

// Finds where each line of a text begins, fed the text block by block, by the
// rules the list is read by everywhere: a line ends at CR, a LF directly after the
// CR belongs to the line end, Ctrl-Z ends the text, and a last line without an end
// is a line when it holds more than zero bytes.
struct LineIndexer {
  std::vector<std::uint64_t>& starts;
  std::uint64_t next = 0;        // where the line after the last CR begins
  bool lineFeedDue = false;      // the last block ended with a CR
  bool textSinceNext = false;    // a byte other than zero since next
  bool ended = false;            // a Ctrl-Z was found
  std::uint64_t end = 0;         // where the text ends, once ended or finished

  void Feed(std::string_view block, std::uint64_t base) {
    const void* stop = std::memchr(block.data(), kEndOfText, block.size());
    const std::size_t used = stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - block.data()) : block.size();
    if (lineFeedDue && used > 0 && block[0] == '\n') next = base + 1;
    lineFeedDue = false;
    ForEachCarriageReturn(block.data(), used, [&](std::size_t at) {
      starts.push_back(next);
      textSinceNext = false;
      next = base + at + 1;
      if (at + 1 == used && !stop) lineFeedDue = true;
      else if (at + 1 < used && block[at + 1] == '\n') ++next;
    });
    const std::size_t from = static_cast<std::size_t>(std::max(next, base) - base);
    if (from < used && block.substr(from, used - from).find_first_not_of('\0') != std::string_view::npos)
      textSinceNext = true;
    end = base + used;
    ended = stop != nullptr;
  }
  void Finish() {
    if (textSinceNext && next < end) starts.push_back(next);
  }
};

// count bytes of the list from offset (fewer at its end), through the window.
std::string_view ReadBytes(ListLines& lines, std::uint64_t offset, std::size_t count) {
  if (offset < lines.windowStart || offset + count > lines.windowStart + lines.window.size()) {
    lines.window.resize(std::max(count, kWindow));
    lines.window.resize(lines.file.ReadAt(offset, lines.window.data(), lines.window.size()));
    lines.windowStart = offset;
  }
  const std::size_t from = static_cast<std::size_t>(offset - lines.windowStart);
  return std::string_view(lines.window).substr(std::min(from, lines.window.size()), count);
}

}  // namespace

ListLines ReadListLines(const std::string& listPath) {
  ListLines lines;
  if (lines.file.Open(listPath, DosFile::kRead)) {
    // Room for lines of 32 bytes on average: memory reserved but not used costs nothing.
    lines.starts.reserve(static_cast<std::size_t>(lines.file.Size() / 32 + 1));
    LineIndexer indexer{lines.starts};
    std::string block(kIndexBlock, '\0');
    for (std::uint64_t base = 0; !indexer.ended;) {
      const std::size_t got = lines.file.ReadAt(base, block.data(), block.size());
      if (got == 0) break;
      indexer.Feed(std::string_view(block.data(), got), base);
      base += got;
    }
    indexer.Finish();
    lines.textEnd = indexer.end;
  }
  lines.marks.assign(std::max<std::size_t>(lines.starts.size() + 1, kMinimumWorkRecords), mark::kNone);
  return lines;
}

ListRecord RecordOf(ListLines& lines, std::int64_t n) {
  ListRecord record;
  if (n < 1 || n > RecordCount(lines)) return record;
  const std::size_t k = static_cast<std::size_t>(n - 1);
  record.mark = lines.marks[k];
  if (k >= lines.starts.size()) return record;
  // The text runs to the CR, at most to where the next line begins; zero bytes are
  // dropped, so a line may have to be read on for its first 160 characters.
  const std::uint64_t limit = k + 1 < lines.starts.size() ? lines.starts[k + 1] : lines.textEnd;
  std::size_t used = 0;
  for (std::uint64_t at = lines.starts[k]; at < limit && used < kListLineWidth;) {
    const std::string_view bytes = ReadBytes(lines, at, static_cast<std::size_t>(std::min<std::uint64_t>(limit - at, 4096)));
    if (bytes.empty()) break;  // cut short since it was indexed
    for (char c : bytes) {
      if (c == '\r' || used == kListLineWidth) return record;
      if (c != '\0') record.text[used++] = c;
    }
    at += bytes.size();
  }
  return record;
}
