// The file-area table filecfg.pro: any file gives the count of 266-byte records
// rounded as the board rounds, and every record read is the file's bytes there,
// padded with zero bytes; path values hold no blank.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/dos_records.h"
#include "dos/dos_world.h"
#include "fuzz/fuzz_support.h"
#include "probo/area_table.h"

namespace {

// File length / 266 rounded to the nearest whole number, a half to even.
std::int64_t RoundedRecords(std::size_t size) {
  std::int64_t whole = size / kAreaRecordLength, rest = size % kAreaRecordLength;
  if (2 * rest > static_cast<std::int64_t>(kAreaRecordLength) ||
      (2 * rest == static_cast<std::int64_t>(kAreaRecordLength) && whole % 2 == 1))
    ++whole;
  return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DosWorld& dos = FuzzWorld();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  WriteFuzzFile("filecfg.pro", bytes);
  RecordFile table;
  FUZZ_CHECK(OpenAreaTable(dos, "C:\\", table));
  const std::int64_t count = AreaCount(table);
  FUZZ_CHECK(count == RoundedRecords(size));
  for (std::int64_t n = 0; n <= count + 1; ++n) {
    AreaRecord area = ReadArea(table, n);
    FUZZ_CHECK(area.bytes.size() == kAreaRecordLength);
    const std::int64_t shown = count == 0 ? 1 : n < 1 ? 1 : n > count ? count : n;
    std::string expected = bytes.substr(std::min(size, (shown - 1) * kAreaRecordLength), kAreaRecordLength);
    expected.resize(kAreaRecordLength, '\0');
    FUZZ_CHECK(area.bytes == expected);
    for (const std::string& field : {area.AreaName(), area.FileListPath(), area.DownloadPath()}) {
      FUZZ_CHECK(field.size() == kAreaFieldWidth);
      std::string path = PathValue(field);
      FUZZ_CHECK(path.find(' ') == std::string::npos && path.find('\0') == std::string::npos);
      std::string directory = DirectoryValue(field);
      FUZZ_CHECK(!directory.empty() && directory.back() == '\\');
    }
    area.GroupingByte();
  }
  return 0;
}
