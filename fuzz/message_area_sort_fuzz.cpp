// The message-area sort over any msgareas.pb and Hudson base: the Hudson areas
// keep their places and bytes but for their number, the others with a name follow
// ordered by grouping byte, name and old number, each renumbered by its place.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "dos/dos_world.h"
#include "features/sorting/message_area_sort.h"
#include "fuzz/area_sort_check.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DosWorld& dos = FuzzWorld();
  if (size == 0) return 0;
  // The first byte is the Hudson base: -1 (none), 0 (taken as 200) or 1 to 253.
  std::int16_t hudson = static_cast<std::int16_t>(static_cast<int>(data[0]) - 2);
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (bytes.size() > 9999 * 300) return 0;
  WriteFuzzFile("msgareas.pb", bytes);
  RemoveFuzzFile("msgareas.sik");
  UseFuzzKeys("j<Return>");
  std::int16_t base = hudson;
  SortMessageAreas(dos, "C:\\", base);
  FUZZ_CHECK(hudson != 0 || base == 200);
  const std::size_t kept = hudson < 0 ? 0 : hudson == 0 ? 200 : static_cast<std::size_t>(hudson);

  const std::vector<std::string> records = TableRecords(bytes, 300);
  std::vector<std::string> order(records.begin(), records.begin() + std::min(kept, records.size()));
  for (std::string& record : SortedNamed(records, order.size(), 2, 31, 28, 277)) order.push_back(record);
  std::string expected;
  for (std::size_t k = 0; k < order.size(); ++k) {
    std::string record = order[k];
    record[0] = static_cast<char>((k + 1) & 0xFF);
    record[1] = static_cast<char>(((k + 1) >> 8) & 0xFF);
    expected += record;
  }
  FUZZ_CHECK(ReadFuzzFile("msgareas.pb") == expected);
  FUZZ_CHECK(ReadFuzzFile("msgareas.sik") == bytes);
  return 0;
}
