// The view's index of a list: where its lines begin, found in one pass over the
// list mapped into memory, and the lines of a page read from the open list.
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

// Where each line of text begins, by the rules the list is read by everywhere: a
// line ends at CR, a LF directly after the CR belongs to the line end, Ctrl-Z ends
// the text, and a last line without an end is a line when it holds more than zero
// bytes. Returns where the text ends.
std::uint64_t IndexLines(std::string_view bytes, std::vector<std::uint64_t>& starts) {
  const char* data = bytes.data();
  const void* stop = std::memchr(data, kEndOfText, bytes.size());
  const std::size_t end = stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - data) : bytes.size();
  std::size_t ends = 0;  // counted first, so that the index is allocated once
  ForEachCarriageReturn(data, end, [&](std::size_t) { ++ends; });
  starts.reserve(ends + 1);
  std::size_t next = 0;  // where the line after the last CR begins
  ForEachCarriageReturn(data, end, [&](std::size_t at) {
    starts.push_back(next);
    next = at + 1 + (at + 1 < end && data[at + 1] == '\n' ? 1 : 0);
  });
  if (next < end && bytes.substr(next, end - next).find_first_not_of('\0') != std::string_view::npos)
    starts.push_back(next);
  return end;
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

ListLines ReadListLines(const std::string& listPath) {
  ListLines lines;
  if (lines.file.Open(listPath, DosFile::kRead)) {
    const std::uint64_t size = lines.file.Size();
    FileMapping mapping;
    if (mapping.Map(lines.file, size, false)) {
      lines.textEnd = IndexLines(std::string_view(mapping.Data(), size), lines.starts);
    } else if (size > 0) {
      // A file system that cannot map: the list is read whole instead.
      std::string bytes(size, '\0');
      bytes.resize(lines.file.ReadAt(0, bytes.data(), bytes.size()));
      lines.textEnd = IndexLines(bytes, lines.starts);
    }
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
