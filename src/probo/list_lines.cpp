// The view's index of a list: the count of line ends before every chunk of the
// list, found in one pass over the list read block by block as far as the lines
// asked for, and the lines of a page read from the open list.
#include <algorithm>
#include <cstring>

#include "dos/cpu_features.h"
#include "dos/dos_file.h"
#include "probo/file_list.h"

namespace {

constexpr char kEndOfText = 0x1A;
// The list is read in blocks that stay in the processor's cache; a block holds
// whole chunks.
constexpr std::size_t kWindow = 128 * 1024;
static_assert(kWindow % kLineIndexChunk == 0);
// Lines this close after the last one found are found by reading on from it.
constexpr std::uint64_t kReadOnLines = 64;

// The CRs in data[0, size) and whether a Ctrl-Z lies there: 64 bytes compared at
// a time, the matches summed in byte counters that are added up before they can
// overflow. No work per line. A block with a Ctrl-Z is counted again up to it.
struct Count {
  std::uint64_t carriageReturns = 0;
  bool endOfText = false;
};

#if defined(__x86_64__)
__attribute__((target("avx2"))) Count CountCarriageReturnsAvx2(const char* data, std::size_t size) {
  Count count;
  std::size_t i = 0;
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i eot = _mm256_set1_epi8(kEndOfText);
  const __m256i zero = _mm256_setzero_si256();
  while (i + 128 <= size) {
    __m256i a = zero, b = zero, stops = zero;
    // Each counter takes two matches a round: 127 rounds at most.
    for (const std::size_t stop = std::min(size, i + 128 * 127); i + 128 <= stop; i += 128) {
      const __m256i* block = reinterpret_cast<const __m256i*>(data + i);
      const __m256i w = _mm256_loadu_si256(block), x = _mm256_loadu_si256(block + 1);
      const __m256i y = _mm256_loadu_si256(block + 2), z = _mm256_loadu_si256(block + 3);
      a = _mm256_sub_epi8(a, _mm256_add_epi8(_mm256_cmpeq_epi8(w, cr), _mm256_cmpeq_epi8(x, cr)));
      b = _mm256_sub_epi8(b, _mm256_add_epi8(_mm256_cmpeq_epi8(y, cr), _mm256_cmpeq_epi8(z, cr)));
      stops = _mm256_or_si256(stops,
                              _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(w, eot), _mm256_cmpeq_epi8(x, eot)),
                                              _mm256_or_si256(_mm256_cmpeq_epi8(y, eot), _mm256_cmpeq_epi8(z, eot))));
    }
    const __m256i sums = _mm256_add_epi64(_mm256_sad_epu8(a, zero), _mm256_sad_epu8(b, zero));
    count.carriageReturns += static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                                        _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
    count.endOfText = count.endOfText || !_mm256_testz_si256(stops, stops);
  }
  for (; i < size; ++i) {
    count.carriageReturns += data[i] == '\r';
    count.endOfText = count.endOfText || data[i] == kEndOfText;
  }
  return count;
}
#endif

Count CountCarriageReturnsSse2(const char* data, std::size_t size) {
  Count count;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i eot = _mm_set1_epi8(kEndOfText);
  const __m128i zero = _mm_setzero_si128();
  while (i + 64 <= size) {
    __m128i a = zero, b = zero, c = zero, d = zero, stops = zero;
    for (const std::size_t stop = std::min(size, i + 64 * 255); i + 64 <= stop; i += 64) {
      const __m128i* at = reinterpret_cast<const __m128i*>(data + i);
      const __m128i w = _mm_loadu_si128(at), x = _mm_loadu_si128(at + 1);
      const __m128i y = _mm_loadu_si128(at + 2), z = _mm_loadu_si128(at + 3);
      a = _mm_sub_epi8(a, _mm_cmpeq_epi8(w, cr));
      b = _mm_sub_epi8(b, _mm_cmpeq_epi8(x, cr));
      c = _mm_sub_epi8(c, _mm_cmpeq_epi8(y, cr));
      d = _mm_sub_epi8(d, _mm_cmpeq_epi8(z, cr));
      stops = _mm_or_si128(stops, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(w, eot), _mm_cmpeq_epi8(x, eot)),
                                               _mm_or_si128(_mm_cmpeq_epi8(y, eot), _mm_cmpeq_epi8(z, eot))));
    }
    const __m128i sums = _mm_add_epi64(_mm_add_epi64(_mm_sad_epu8(a, zero), _mm_sad_epu8(b, zero)),
                                       _mm_add_epi64(_mm_sad_epu8(c, zero), _mm_sad_epu8(d, zero)));
    count.carriageReturns += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
                             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    count.endOfText = count.endOfText || _mm_movemask_epi8(stops) != 0;
  }
#endif
  for (; i < size; ++i) {
    count.carriageReturns += data[i] == '\r';
    count.endOfText = count.endOfText || data[i] == kEndOfText;
  }
  return count;
}

Count CountCarriageReturns(const char* data, std::size_t size) {
#if defined(__x86_64__)
  // The C library has asked the processor already; the compiler's own test would
  // ask again at every start.
  static const bool kAvx2 = DAVAZAD_HAS_AVX2();
  if (kAvx2) return CountCarriageReturnsAvx2(data, size);
#endif
  return CountCarriageReturnsSse2(data, size);
}

// Where the nth CR (from 1) of data[0, size) lies, or size when it holds fewer;
// n is lowered by the CRs passed.
std::size_t FindCarriageReturn(const char* data, std::size_t size, std::uint64_t& n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  for (; i + 16 <= size; i += 16) {
    unsigned bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)), cr)));
    for (; bits; bits &= bits - 1)
      if (--n == 0) return i + static_cast<std::size_t>(__builtin_ctz(bits));
  }
#endif
  for (; i < size; ++i)
    if (data[i] == '\r' && --n == 0) return i;
  return size;
}

// Takes the next block of the text into the index, by the rules the list is read
// by everywhere: a line ends at CR, a LF directly after the CR belongs to the line
// end, Ctrl-Z ends the text, and a last line without an end is a line when it
// holds more than zero bytes.
void Feed(LineIndex& index, std::string_view block) {
  const std::uint64_t base = index.readTo;
  if (index.lineFeedDue && !block.empty() && block[0] == '\n') index.next = base + 1;
  index.lineFeedDue = false;
  std::size_t used = block.size();
  bool stop = false;
  for (std::size_t chunk = 0; chunk < block.size(); chunk += kLineIndexChunk) {
    index.endsBefore.push_back(index.ends);
    if (chunk >= used) continue;
    const std::size_t length = std::min(kLineIndexChunk, used - chunk);
    Count count = CountCarriageReturns(block.data() + chunk, length);
    if (count.endOfText) {
      // The text ends at the Ctrl-Z: only the CRs before it count.
      stop = true;
      const void* at = std::memchr(block.data() + chunk, kEndOfText, length);
      used = static_cast<std::size_t>(static_cast<const char*>(at) - block.data());
      count = CountCarriageReturns(block.data() + chunk, used - chunk);
    }
    index.ends += count.carriageReturns;
  }
  // Only the last CR of the block tells where the line after it begins.
  const void* last = used > 0 ? ::memrchr(block.data(), '\r', used) : nullptr;
  if (last) {
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(last) - block.data());
    index.textSinceNext = false;
    index.next = base + at + 1;
    if (at + 1 == used && !stop)
      index.lineFeedDue = true;
    else if (at + 1 < used && block[at + 1] == '\n')
      ++index.next;
  }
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
  // Read through the window, so that the lines of this block are there when shown.
  lines.window.resize(kWindow);
  lines.window.resize(lines.file.IsOpen() ? lines.file.ReadAt(index.readTo, lines.window.data(), kWindow) : 0);
  lines.windowStart = index.readTo;
  const std::size_t got = lines.window.size();
  if (got > 0) Feed(index, lines.window);
  if (got == 0 || index.whole) {
    index.whole = true;
    index.textEnd = index.readTo;
    index.lines = index.ends + (index.textSinceNext && index.next < index.textEnd ? 1 : 0);
  }
  return true;
}

// The count of lines known to be there: every line that has ended, and the last
// one once the index is whole.
std::uint64_t KnownLines(const LineIndex& index) { return index.whole ? index.lines : index.ends; }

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

// Where the line after the nth CR (from 1) at or after offset begins, within the
// indexed text: after the CR and the LF that belongs to it.
std::uint64_t StartAfterCarriageReturn(ListLines& lines, std::uint64_t offset, std::uint64_t n) {
  const std::uint64_t end = lines.index.readTo;
  while (offset < end) {
    const std::string_view bytes =
        ReadBytes(lines, offset, static_cast<std::size_t>(std::min<std::uint64_t>(end - offset, kLineIndexChunk)));
    if (bytes.empty()) break;  // cut short since it was indexed
    const std::size_t at = FindCarriageReturn(bytes.data(), bytes.size(), n);
    if (at < bytes.size()) {
      const std::uint64_t start = offset + at + 1;
      const std::string_view after = ReadBytes(lines, start, 1);
      return start + (after.size() == 1 && after[0] == '\n' ? 1 : 0);
    }
    offset += bytes.size();
  }
  return end;
}

// Where line k (from 0) begins; it must be known to be there.
std::uint64_t LineStart(ListLines& lines, std::uint64_t k) {
  if (k == 0) return 0;
  std::uint64_t start;
  if (lines.lastLine <= k && k - lines.lastLine <= kReadOnLines) {
    start =
        k == lines.lastLine ? lines.lastStart : StartAfterCarriageReturn(lines, lines.lastStart, k - lines.lastLine);
  } else {
    // The chunk that holds the kth CR: the last one with fewer than k before it.
    const std::vector<std::uint64_t>& before = lines.index.endsBefore;
    const std::size_t chunk =
        static_cast<std::size_t>(std::lower_bound(before.begin(), before.end(), k) - before.begin()) - 1;
    start = StartAfterCarriageReturn(lines, chunk * kLineIndexChunk, k - before[chunk]);
  }
  lines.lastLine = k;
  lines.lastStart = start;
  return start;
}

}  // namespace

ListLines ReadListLines(DosWorld& dos, const std::string& listPath) {
  ListLines lines;
  lines.file.Open(dos, listPath, DosFile::kRead);
  return lines;
}

std::int64_t RecordCount(ListLines& lines) {
  while (IndexMore(lines)) {}
  return std::max<std::int64_t>(static_cast<std::int64_t>(lines.index.lines) + 1, kMinimumWorkRecords);
}

char& MarkOf(ListLines& lines, std::int64_t n) {
  RecordCount(lines);
  return lines.marks[n];
}

ListRecord RecordOf(ListLines& lines, std::int64_t n) {
  ListRecord record;
  if (n < 1) return record;
  if (const auto marked = lines.marks.find(n); marked != lines.marks.end()) record.mark = marked->second;
  const std::uint64_t k = static_cast<std::uint64_t>(n - 1);
  // The line is read once it has ended or the index is whole.
  while (KnownLines(lines.index) <= k && IndexMore(lines)) {}
  if (k >= KnownLines(lines.index)) return record;
  // The text runs to the CR, at most to the end of the text; zero bytes are
  // dropped, so a line may have to be read on for its first 160 characters.
  const std::uint64_t limit = lines.index.readTo;
  std::size_t used = 0;
  for (std::uint64_t at = LineStart(lines, k); at < limit && used < kListLineWidth;) {
    const std::string_view bytes =
        ReadBytes(lines, at, static_cast<std::size_t>(std::min<std::uint64_t>(limit - at, 4096)));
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
