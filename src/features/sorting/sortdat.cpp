#include "features/sorting/sortdat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dos/cp437.h"
#include "features/sorting/record_cache.h"
#include "screen/deferred.h"
#include "screen/text_screen.h"

namespace {

std::string RightAligned(std::int64_t value, std::size_t width) {
  std::string s = std::to_string(value);
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

void DrawProgressBox() {
  SetColour(15, 3);
  MoveCursor(12, 29);
  PutText("┌─────────────────────┐"_dos, true);
  MoveCursor(13, 29);
  PutText("│"_dos + std::string(21, ' ') + "│"_dos, true);
  MoveCursor(14, 29);
  PutText("└─────────────────────┘"_dos, true);
}

// The pair (i, j) of the last swap, shown as two blanks, i in six places, five
// blanks, j in six places, two blanks.
using ProgressLine = Deferred<std::pair<std::int64_t, std::int64_t>>;

void DrawProgress(const std::pair<std::int64_t, std::int64_t>& at) {
  MoveCursor(13, 30);
  PutText("  " + RightAligned(at.first, 6) + "     " + RightAligned(at.second, 6) + "  ", true);
}

// Byte order of a and b over count bytes, as memcmp gives it, eight bytes at a time:
// a key of a few dozen bytes is compared without a library call.
int CompareBytes(const char* a, const char* b, std::size_t count) {
  std::size_t k = 0;
  for (; k + 8 <= count; k += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    if (x != y) {
      x = __builtin_bswap64(x);
      y = __builtin_bswap64(y);
      return x < y ? -1 : 1;
    }
  }
  for (; k < count; ++k) {
    unsigned char p = static_cast<unsigned char>(a[k]);
    unsigned char q = static_cast<unsigned char>(b[k]);
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

// Records held in memory, with the calls of the record cache the sort uses.
struct RecordsInMemory {
  char* data;
  std::size_t length;
  std::int64_t count;

  char* At(std::int64_t n) const { return data + static_cast<std::size_t>(n - 1) * length; }
  const char* BytesInPlace(std::int64_t n, std::size_t offset, std::size_t) const { return At(n) + offset; }
  void CopyBytes(std::int64_t n, std::size_t offset, std::size_t count, char* out) const {
    if (count > 0) std::memcpy(out, At(n) + offset, count);
  }
  void SwapRecords(std::int64_t i, std::int64_t j) const {
    if (i != j) SwapBytes(At(i), At(j), length);
  }
};

template <typename Records>
struct Sorter {
  Records& file;
  std::size_t keyOffset;
  std::size_t keyLength;
  bool numeric;
  int order;  // 1 ascending, -1 descending
  ProgressLine& progress;

  std::string scratch = std::string(keyLength, '\0');
  std::string pivot = std::string(keyLength, '\0');
  float pivotValue = 0.0f;

  // The key of record n: in the cache where it lies in one block, else copied into
  // a buffer that the next call reuses.
  const char* Key(std::int64_t n) {
    if (const char* inPlace = file.BytesInPlace(n, keyOffset, keyLength)) return inPlace;
    file.CopyBytes(n, keyOffset, keyLength, scratch.data());
    return scratch.data();
  }

  // Sign of key against the pivot: negative when the key sorts before it ascending.
  int Compare(const char* key) const {
    if (numeric) {
      double value = LeadingKeyValue(std::string(key, keyLength));
      double p = pivotValue;
      return value < p ? -1 : value > p ? 1 : 0;
    }
    return CompareBytes(key, pivot.data(), keyLength);
  }
  bool Before(const char* key) const { return order * Compare(key) < 0; }
  bool After(const char* key) const { return order * Compare(key) > 0; }

  // Partitions low..high around the key of the middle record; returns (i, j).
  std::pair<std::int64_t, std::int64_t> Partition(std::int64_t low, std::int64_t high) {
    std::int64_t i = low;
    std::int64_t j = high;
    pivot.assign(Key((i + j) / 2), keyLength);
    if (numeric) pivotValue = static_cast<float>(LeadingKeyValue(pivot));
    while (i <= j) {
      // The bounds only matter in numeric mode, where the pivot's value rounded to
      // single precision may lie beyond every key of the range.
      while (i < high && Before(Key(i))) ++i;
      while (j > low && After(Key(j))) --j;
      if (i > j) break;
      file.SwapRecords(i, j);
      progress.Show(std::pair{i, j});
      ++i;
      --j;
    }
    return {i, j};
  }

  // The smaller part is sorted first and the larger one waits on the stack, so the
  // stack never holds more than about log2(n) ranges. The ranges are disjoint, so the
  // order of their sorting does not change the result.
  void Sort(std::int64_t low, std::int64_t high) {
    std::vector<std::pair<std::int64_t, std::int64_t>> pending;
    pending.emplace_back(low, high);
    while (!pending.empty()) {
      auto [lo, hi] = pending.back();
      pending.pop_back();
      while (lo < hi) {
        auto [i, j] = Partition(lo, hi);
        if (j - lo < hi - i) {
          if (i < hi) pending.emplace_back(i, hi);
          hi = j;
        } else {
          if (lo < j) pending.emplace_back(lo, j);
          lo = i;
        }
      }
    }
  }
};

}  // namespace

double LeadingKeyValue(const std::string& text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  std::string rest = text.substr(start);
  char* end = nullptr;
  double value = std::strtod(rest.c_str(), &end);
  return end == rest.c_str() ? 0 : value;
}

namespace {

// The key's place within the record, cut to the record.
std::pair<std::size_t, std::size_t> KeyPlace(int keyStart, int keyLength, int recordLength) {
  std::size_t offset = keyStart < 1 ? 0 : static_cast<std::size_t>(keyStart - 1);
  std::size_t length = keyLength < 0 ? 0 : static_cast<std::size_t>(keyLength);
  if (offset + length > static_cast<std::size_t>(recordLength))
    length = offset >= static_cast<std::size_t>(recordLength) ? 0 : recordLength - offset;
  return {offset, length};
}

// Records in memory sorted through an index: each entry holds twelve key bytes in
// an order that compares as two numbers, so most comparisons touch neither the
// records nor the bytes after them, and a swap moves sixteen bytes instead of a
// record. Key positions where every record to be sorted holds the same byte
// cannot decide an order, so the twelve bytes are taken from the positions that
// vary: names with a long common start are still told apart by the entries.
// The swaps are those of the records themselves.
struct KeyIndex {
  struct Entry {
    std::uint64_t high;
    std::uint32_t low;
    std::uint32_t record;  // 0-based
  };
  static constexpr std::size_t kPrefixBytes = 12;

  const char* keys;    // the key of record 0
  std::size_t stride;  // the record length
  std::size_t keyLength;
  std::size_t restStart = 0;  // after equal prefixes the keys are compared from here
  std::vector<Entry> entries;

  const char* Key(std::size_t record) const { return keys + record * stride; }
  const Entry& At(std::int64_t n) const { return entries[static_cast<std::size_t>(n - 1)]; }
  // Byte order of the keys of a and b, as CompareBytes gives it on the whole keys:
  // the bytes between the prefix positions are the same in every key.
  int Compare(const Entry& a, const Entry& b) const {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    if (a.record == b.record) return 0;  // the pivot against itself, in every scan
    return CompareBytes(Key(a.record) + restStart, Key(b.record) + restStart, keyLength - restStart);
  }
  // Compare(a, b) < 0, without working out the other two answers.
  bool Less(const Entry& a, const Entry& b) const {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return a.record != b.record &&
           CompareBytes(Key(a.record) + restStart, Key(b.record) + restStart, keyLength - restStart) < 0;
  }
  void SwapRecords(std::int64_t i, std::int64_t j) {
    std::swap(entries[static_cast<std::size_t>(i - 1)], entries[static_cast<std::size_t>(j - 1)]);
  }
};

// The key positions where the keys of records first..count-1 differ from the
// first one's, at most KeyIndex::kPrefixBytes of them.
std::vector<std::size_t> VaryingPositions(const KeyIndex& index, std::size_t first, std::size_t count) {
  if (first >= count) return {};
  const std::size_t length = index.keyLength;
  // Eight bytes at a time; the last word may overlap the one before it.
  const std::size_t words = (length + 7) / 8;
  auto wordAt = [length](std::size_t w) { return length < 8 ? 0 : std::min(8 * w, length - 8); };
  std::vector<std::uint64_t> differs(words, 0);  // bits 8j..8j+7 of word w: byte wordAt(w) + j
  const char* base = index.Key(first);
  for (std::size_t r = first + 1; r < count; ++r) {
    const char* key = index.Key(r);
    if (length < 8) {
      for (std::size_t p = 0; p < length; ++p)
        differs[0] |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[p] ^ base[p])) << (8 * p);
      continue;
    }
    for (std::size_t w = 0; w < words; ++w) {
      std::uint64_t x, y;
      std::memcpy(&x, key + wordAt(w), 8);
      std::memcpy(&y, base + wordAt(w), 8);
      differs[w] |= x ^ y;
    }
  }
  std::vector<std::size_t> positions;
  for (std::size_t p = 0; p < length && positions.size() < KeyIndex::kPrefixBytes; ++p) {
    const std::size_t w = std::min(p / 8, words - 1);
    if ((differs[w] >> (8 * (p - wordAt(w)))) & 0xFF) positions.push_back(p);
  }
  return positions;
}

KeyIndex MakeKeyIndex(const char* records, std::size_t count, std::size_t recordLength,
                      std::pair<std::size_t, std::size_t> key, std::int64_t firstRecord) {
  KeyIndex index{records + key.first, recordLength, key.second, 0, {}};
  const std::size_t first = std::min(static_cast<std::size_t>(firstRecord - 1), count);
  const std::vector<std::size_t> positions = VaryingPositions(index, first, count);
  // With fewer varying positions than prefix bytes, equal prefixes mean equal keys.
  index.restStart = positions.size() < KeyIndex::kPrefixBytes ? key.second : positions.back() + 1;
  const bool together = !positions.empty() && positions.back() - positions.front() + 1 == positions.size();
  index.entries.reserve(count);
  for (std::size_t r = 0; r < count; ++r) {
    const char* at = index.Key(r);
    unsigned char bytes[KeyIndex::kPrefixBytes] = {};
    if (together) {
      std::memcpy(bytes, at + positions.front(), positions.size());
    } else {
      for (std::size_t k = 0; k < positions.size(); ++k) bytes[k] = static_cast<unsigned char>(at[positions[k]]);
    }
    std::uint64_t high;
    std::uint32_t low;
    std::memcpy(&high, bytes, 8);
    std::memcpy(&low, bytes + 8, 4);
    index.entries.push_back({__builtin_bswap64(high), __builtin_bswap32(low), static_cast<std::uint32_t>(r)});
  }
  return index;
}

// The partitioning of Sorter on the index: the same pivots, scans and swaps, with
// the order fixed when it is compiled, so that each step of a scan is one
// comparison of two numbers.
template <bool kAscending>
std::pair<std::int64_t, std::int64_t> PartitionIndex(KeyIndex& index, std::int64_t low, std::int64_t high,
                                                     ProgressLine& progress) {
  KeyIndex::Entry* const entries = index.entries.data();
  auto at = [entries](std::int64_t n) -> KeyIndex::Entry& { return entries[n - 1]; };
  const KeyIndex::Entry pivot = at((low + high) / 2);
  auto before = [&](const KeyIndex::Entry& e) { return kAscending ? index.Less(e, pivot) : index.Less(pivot, e); };
  auto after = [&](const KeyIndex::Entry& e) { return kAscending ? index.Less(pivot, e) : index.Less(e, pivot); };
  std::int64_t i = low;
  std::int64_t j = high;
  while (i <= j) {
    while (i < high && before(at(i))) ++i;
    while (j > low && after(at(j))) --j;
    if (i > j) break;
    std::swap(at(i), at(j));
    progress.Show(std::pair{i, j});
    ++i;
    --j;
  }
  return {i, j};
}

template <>
std::pair<std::int64_t, std::int64_t> Sorter<KeyIndex>::Partition(std::int64_t low, std::int64_t high) {
  return order > 0 ? PartitionIndex<true>(file, low, high, progress) : PartitionIndex<false>(file, low, high, progress);
}

template <typename Records>
void SortWithProgress(Records& records, std::int64_t count, int keyStart, int keyLength, int recordLength, int numeric,
                      int descending, std::int16_t& firstRecord) {
  if (firstRecord == 0) firstRecord = 1;
  std::int64_t low = firstRecord < 1 ? 1 : firstRecord;
  const auto [offset, length] = KeyPlace(keyStart, keyLength, recordLength);
  ProgressLine progress(DrawProgress);
  Sorter<Records> sorter{records, offset, length, numeric != 0, descending != 0 ? -1 : 1, progress};
  sorter.Sort(low, count);
  progress.Finish();
}

}  // namespace

void SORTDAT(DosWorld& dos, const std::string& fileName, int keyStart, int keyLength, int recordLength, int numeric,
             int descending, std::int16_t& firstRecord) {
  DrawProgressBox();
  RecordCache file;
  if (!file.Open(dos, fileName, static_cast<std::size_t>(recordLength))) return;
  SortWithProgress(file, file.WholeCount(), keyStart, keyLength, recordLength, numeric, descending, firstRecord);
  file.Close();
}

void SortRecordsInMemory(std::string& records, int keyStart, int keyLength, int recordLength, int numeric,
                         int descending, std::int16_t& firstRecord) {
  if (recordLength < 1) {
    DrawProgressBox();
    return;
  }
  const auto length = static_cast<std::size_t>(recordLength);
  const std::size_t count = records.size() / length;
  if (numeric) {
    DrawProgressBox();
    RecordsInMemory memory{records.data(), length, static_cast<std::int64_t>(count)};
    SortWithProgress(memory, memory.count, keyStart, keyLength, recordLength, numeric, descending, firstRecord);
    return;
  }
  const std::vector<std::uint32_t> order =
      SortOrderInMemory(records.data(), count, keyStart, keyLength, recordLength, descending, firstRecord);
  std::string sorted(records.size(), '\0');
  for (std::size_t k = 0; k < count; ++k)
    std::memcpy(sorted.data() + k * length, records.data() + order[k] * length, length);
  const std::size_t whole = count * length;
  std::memcpy(sorted.data() + whole, records.data() + whole, records.size() - whole);
  records.swap(sorted);
}

std::vector<std::uint32_t> SortOrderInMemory(const char* records, std::size_t count, int keyStart, int keyLength,
                                             int recordLength, int descending, std::int16_t& firstRecord) {
  DrawProgressBox();
  if (recordLength < 1) return {};
  if (firstRecord == 0) firstRecord = 1;
  const std::int64_t low = firstRecord < 1 ? 1 : firstRecord;
  const auto key = KeyPlace(keyStart, keyLength, recordLength);
  KeyIndex index = MakeKeyIndex(records, count, static_cast<std::size_t>(recordLength), key, low);
  SortWithProgress(index, static_cast<std::int64_t>(count), keyStart, keyLength, recordLength, 0, descending,
                   firstRecord);
  std::vector<std::uint32_t> order;
  order.reserve(count);
  for (const KeyIndex::Entry& entry : index.entries) order.push_back(entry.record);
  return order;
}
