#include "features/sorting/sortdat.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <random>

#include "dos/dos_drives.h"
#include "dos/dos_world.h"
#include "dos/exit_status.h"
#include "features/sorting/record_cache.h"
#include "support/headless.h"
#include "support/in_process.h"

using namespace std::string_literals;

namespace {

// The DOS path of a host path under the default drive map (C: is "/").
std::string Dos(const std::string& host) {
  std::string s = "C:" + host;
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

std::string Records(const std::vector<std::string>& records) {
  std::string all;
  for (const auto& r : records) all += r;
  return all;
}

std::vector<std::string> Split(const std::string& bytes, std::size_t length) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + length <= bytes.size(); at += length) out.push_back(bytes.substr(at, length));
  return out;
}

class Sortdat : public ::testing::Test {
 protected:
  DosWorld dos;  // the test's own DOS world
  void SetUp() override {
    InitDriveMap(dos, nullptr);
    UseScriptKeys("");
  }
  TempDir dir;
};

}  // namespace

TEST_F(Sortdat, SortsTextKeysFromFirstRecordAndLeavesAPartialRecord) {
  // Key in bytes 2-3 of 4-byte records; record 1 stays put; 2 stray bytes at the end.
  std::string path = dir / "data";
  WriteFileBytes(path, Records({"zZZ1", "aYY2", "bBB3", "cAA4", "dZa5"}) + "xx");
  std::int16_t first = 2;
  SORTDAT(dos, Dos(path), 2, 2, 4, 0, 0, first);
  EXPECT_EQ(ReadFileBytes(path), Records({"zZZ1", "cAA4", "bBB3", "aYY2", "dZa5"}) + "xx");
}

TEST_F(Sortdat, FirstRecordZeroIsTakenAsOneInTheCallersVariable) {
  std::string path = dir / "data";
  WriteFileBytes(path, Records({"b", "a"}));
  std::int16_t first = 0;
  SORTDAT(dos, Dos(path), 1, 1, 1, 0, 0, first);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(ReadFileBytes(path), "ab");
}

TEST_F(Sortdat, NumericAndDescendingModes) {
  struct Case {
    int numeric;
    int descending;
    std::vector<std::string> expected;
  } cases[] = {
      {1, 0, {"  2", "  9", " 10", "100"}},
      {1, 1, {"100", " 10", "  9", "  2"}},
      {0, 0, {"  2", "  9", " 10", "100"}},
      {0, 1, {"100", " 10", "  9", "  2"}},
  };
  for (const auto& c : cases) {
    std::string path = dir / "numbers";
    WriteFileBytes(path, Records({" 10", "  9", "100", "  2"}));
    std::int16_t first = 1;
    SORTDAT(dos, Dos(path), 1, 3, 3, c.numeric, c.descending, first);
    EXPECT_EQ(Split(ReadFileBytes(path), 3), c.expected) << c.numeric << c.descending;
  }
}

TEST_F(Sortdat, ProgressBoxAndLines) {
  std::string path = dir / "data";
  WriteFileBytes(path, Records({"a", "b", "c"}));  // sorted already: c swaps with itself
  std::int16_t first = 1;
  SORTDAT(dos, Dos(path), 1, 1, 1, 0, 0, first);
  EXPECT_EQ(ScreenText(12, 29, 23), "┌─────────────────────┐");
  EXPECT_EQ(ScreenText(13, 29, 23), "│       2          2  │");
  EXPECT_EQ(ScreenText(14, 29, 23), "└─────────────────────┘");
  EXPECT_EQ(AttributeAt(13, 30), 0x3F);

  UseScriptKeys("");
  WriteFileBytes(path, "z");  // one record: nothing to do, no progress line
  SORTDAT(dos, Dos(path), 1, 1, 1, 0, 0, first);
  EXPECT_EQ(ScreenText(13, 29, 23), "│                     │");
}

TEST_F(Sortdat, LargeFileMatchesAReferenceSort) {
  std::mt19937 random(7);
  std::vector<std::string> records;
  for (int n = 0; n < 20000; ++n) {
    std::string r(12, ' ');
    // Every byte value, so that bytes from 0x80 on sort after the letters.
    for (int k = 0; k < 8; ++k) r[k] = static_cast<char>(random() % 256);
    std::string number = std::to_string(n);
    r.replace(12 - number.size(), number.size(), number);
    records.push_back(r);
  }
  std::string path = dir / "big";
  WriteFileBytes(path, Records(records));
  std::int16_t first = 1;
  SORTDAT(dos, Dos(path), 1, 12, 12, 0, 0, first);
  std::sort(records.begin(), records.end());
  EXPECT_EQ(ReadFileBytes(path), Records(records));
}

TEST_F(Sortdat, RecordCacheMatchesTheFileMappedAndInBlocks) {
  // Records of 7, 54 and 300 bytes straddle the 64 KiB blocks (and swaps go by
  // bytes, by chunks, and by chunks in pieces); a cache of 128 KiB holds only two
  // of the blocks, so blocks are written back and read again. The default cache
  // maps the whole file instead.
  for (std::size_t length : {std::size_t{7}, std::size_t{54}, std::size_t{300}}) {
    for (std::size_t cacheBytes : {std::size_t{128 * 1024}, RecordCache::kCacheBytes}) {
      std::string path = dir / ("blocks" + std::to_string(length) + "-" + std::to_string(cacheBytes));
      std::string bytes(length * (1050000 / length), '\0');
      for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>('a' + k % 26);
      bytes += "tail";  // an incomplete last record
      WriteFileBytes(path, bytes);
      std::mt19937 random(3);
      {
        RecordCache cache;
        ASSERT_TRUE(cache.Open(dos, Dos(path), length, true, cacheBytes));
        const std::int64_t count = cache.WholeCount();
        ASSERT_EQ(count, static_cast<std::int64_t>(bytes.size() / length));
        for (int step = 0; step < 5000; ++step) {
          std::int64_t n = 1 + static_cast<std::int64_t>(random() % count);
          std::int64_t m = 1 + static_cast<std::int64_t>(random() % count);
          std::size_t at = static_cast<std::size_t>(n - 1) * length;
          std::size_t other = static_cast<std::size_t>(m - 1) * length;
          std::string scratch;
          ASSERT_EQ(cache.Record(n), bytes.substr(at, length)) << n;
          ASSERT_EQ(cache.RecordView(m, scratch), bytes.substr(other, length)) << m;
          if (step % 2) {
            std::string record = std::to_string(step % 10) + "XYZ#" + std::to_string(step % 7) + "!";
            record.resize(length, static_cast<char>('A' + step % 26));
            cache.WriteRecord(n, record);
            bytes.replace(at, length, record);
          } else {
            cache.SwapRecords(n, m);
            std::string held = bytes.substr(at, length);
            bytes.replace(at, length, bytes.substr(other, length));
            bytes.replace(other, length, held);
          }
        }
        // The incomplete record reads with zero bytes after the file's end.
        std::string scratch;
        EXPECT_EQ(cache.RecordView(count + 1, scratch), "tail" + std::string(length - 4, '\0'));
      }
      EXPECT_EQ(ReadFileBytes(path), bytes) << length << " " << cacheBytes;
    }
  }
}

TEST_F(Sortdat, AMappedFileCutShortByAnotherProgramEndsTheProgramClearly) {
  std::string path = dir / "cut";
  WriteFileBytes(path, std::string(64 * 1024, 'x'));
  EXPECT_EXIT(
      {
        RecordCache cache;
        cache.Open(dos, Dos(path), 100, false);
        ::truncate(path.c_str(), 0);  // what another program may do meanwhile
        std::string scratch;
        std::fprintf(stderr, "%c", cache.RecordView(600, scratch)[0]);
      },
      ::testing::ExitedWithCode(exit_status::kFailure), "eine Datei wurde beim Lesen von anderer Seite abgeschnitten");
}

// The sort in memory goes through an index of key prefixes; it must end in the
// same records and show the same last swap as the sort of the file.
TEST_F(Sortdat, InMemoryMatchesTheFileSortRecordsAndLastSwap) {
  struct Case {
    int keyStart, keyLength, recordLength, descending, firstRecord, tail;
  };
  const Case cases[] = {
      {1, 12, 12, 0, 1, 0},  // a key longer than the prefix
      {3, 5, 9, 0, 1, 4},    // a short key inside the record, a partial record after
      {2, 20, 20, 1, 4, 0},  // descending, from record 4, the key cut to the record
      {1, 2, 6, 0, 1, 0},    // many equal keys
  };
  std::mt19937 random(11);
  for (const Case& c : cases) {
    std::string bytes;
    for (int n = 0; n < 3000 * c.recordLength + c.tail; ++n)
      bytes += static_cast<char>(c.keyLength == 2 ? 'a' + random() % 3 : random() % 256);
    std::string path = dir / "file";
    WriteFileBytes(path, bytes);
    UseScriptKeys("");
    std::int16_t first = static_cast<std::int16_t>(c.firstRecord);
    SORTDAT(dos, Dos(path), c.keyStart, c.keyLength, c.recordLength, 0, c.descending, first);
    const std::string fileRow = ScreenText(13, 29, 23);

    UseScriptKeys("");
    std::string memory = bytes;
    first = static_cast<std::int16_t>(c.firstRecord);
    SortRecordsInMemory(memory, c.keyStart, c.keyLength, c.recordLength, 0, c.descending, first);
    EXPECT_EQ(memory, ReadFileBytes(path)) << c.keyStart << " " << c.keyLength;
    EXPECT_EQ(ScreenText(13, 29, 23), fileRow) << c.keyStart << " " << c.keyLength;
  }
}
