// The view's index of a list: where its lines begin, found in one pass over the
// list read block by block as far as the lines asked for, and the lines of a page
// read from the open list.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dos/dos_file.h"
#include "probo/file_list.h"

namespace {

constexpr char kEndOfText = 0x1A;
// The list is read in blocks that stay in the processor's cache.
constexpr std::size_t kWindow = 128 * 1024;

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

// Takes the next block of the text into the index, by the rules the list is read
// by everywhere: a line ends at CR, a LF directly after the CR belongs to the line
// end, Ctrl-Z ends the text, and a last line without an end is a line when it
// holds more than zero bytes.
void Feed(LineIndex& index, std::string_view block) {
  const std::uint64_t base = index.readTo;
  const void* stop = std::memchr(block.data(), kEndOfText, block.size());
  const std::size_t used = stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - block.data()) : block.size();
  if (index.lineFeedDue && used > 0 && block[0] == '\n') index.next = base + 1;
  index.lineFeedDue = false;
  ForEachCarriageReturn(block.data(), used, [&](std::size_t at) {
    index.starts.push_back(index.next);
    index.textSinceNext = false;
    index.next = base + at + 1;
    if (at + 1 == used && !stop) index.lineFeedDue = true;
    else if (at + 1 < used && block[at + 1] == '\n') ++index.next;
  });
  const std::size_t from = static_cast<std::size_t>(std::max(index.next, base) - base);
  if (from < used && block.substr(from, used - from).find_first_not_of('\0') != std::string_view::npos)
    index.textSinceNext = true;
  index.readTo = base + used;
  if (stop) index.whole = true;
}

// Indexes the next block of the list; false once the index is whole.
bool IndexMore(ListLines& lines) {
  LineIndex& index = lines.index;
  if (index.whole) return false;
  if (index.readTo == 0 && lines.file.IsOpen())
    // Room for lines of 32 bytes on average: memory reserved but not used costs nothing.
    index.starts.reserve(static_cast<std::size_t>(lines.file.Size() / 32 + 1));
  // Read through the window, so that the lines of this block are there when shown.
  lines.window.resize(kWindow);
  lines.window.resize(lines.file.IsOpen() ? lines.file.ReadAt(index.readTo, lines.window.data(), kWindow) : 0);
  lines.windowStart = index.readTo;
  const std::size_t got = lines.window.size();
  if (got > 0) Feed(index, lines.window);
  if (got == 0 || index.whole) {
    index.whole = true;
    index.textEnd = index.readTo;
    if (index.textSinceNext && index.next < index.textEnd) index.starts.push_back(index.next);
    lines.marks.assign(std::max<std::size_t>(index.starts.size() + 1, kMinimumWorkRecords), mark::kNone);
  }
  return true;
}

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

ListLines ReadListLines(DosWorld& dos, const std::string& listPath) {
  ListLines lines;
  lines.file.Open(dos, listPath, DosFile::kRead);
  return lines;
}

std::int64_t RecordCount(ListLines& lines) {
  while (IndexMore(lines)) {
  }
  return static_cast<std::int64_t>(lines.marks.size());
}

char& MarkOf(ListLines& lines, std::int64_t n) {
  RecordCount(lines);
  return lines.marks[static_cast<std::size_t>(n - 1)];
}

ListRecord RecordOf(ListLines& lines, std::int64_t n) {
  ListRecord record;
  if (n < 1) return record;
  const std::size_t k = static_cast<std::size_t>(n - 1);
  // The line is read when the next one has begun or the index is whole.
  const LineIndex& index = lines.index;
  while (index.starts.size() <= k + 1 && IndexMore(lines)) {
  }
  if (k < lines.marks.size()) record.mark = lines.marks[k];
  if (k >= index.starts.size()) return record;
  // The text runs to the CR, at most to where the next line begins; zero bytes are
  // dropped, so a line may have to be read on for its first 160 characters.
  const std::uint64_t limit = k + 1 < index.starts.size() ? index.starts[k + 1] : index.textEnd;
  std::size_t used = 0;
  for (std::uint64_t at = index.starts[k]; at < limit && used < kListLineWidth;) {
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

std::string WithListLineEnds(const std::string& text) {
  const std::size_t end = std::min(text.find(kEndOfText), text.size());
  std::string lines;
  lines.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  return lines.append(text, end, std::string::npos);
}
