// The file-area sort over any filecfg.pro: the new table is the named areas of the
// old one, each whole, ordered by grouping byte, name and old number; the old
// table is kept byte for byte as filecfg.sik.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "dos/dos_world.h"
#include "features/sorting/file_area_sort.h"
#include "fuzz/area_sort_check.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DosWorld& dos = FuzzWorld();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size > 9999 * 266) return 0;  // larger tables are refused before any work
  WriteFuzzFile("filecfg.pro", bytes);
  RemoveFuzzFile("filecfg.sik");
  UseFuzzKeys("j<Return>");  // start the sort, then leave its closing message
  SortFileAreas(dos, "C:\\");

  std::string expected;
  for (const std::string& record : SortedNamed(TableRecords(bytes, 266), 0, 0, 80, 47, 253)) expected += record;
  FUZZ_CHECK(ReadFuzzFile("filecfg.pro") == expected);
  FUZZ_CHECK(ReadFuzzFile("filecfg.sik") == bytes);
  return 0;
}
