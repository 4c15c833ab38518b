// The drive map: any DAVAZAD_DRIVES value is accepted or named as malformed, and
// an accepted map gives every mapped drive a host path under its own root.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/dos_drives.h"
#include "dos/dos_paths.h"
#include "dos/dos_world.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string value;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] != 0) value += static_cast<char>(data[i]);  // an environment value holds no NUL
  DosWorld dos;                                             // a world of its own for each value
  auto error = InitDriveMap(dos, value.c_str());
  if (error) {
    FUZZ_CHECK(!error->empty());
  } else {
    for (int d = 1; d <= 26; ++d) {
      std::string drive = std::string(1, static_cast<char>('A' + d - 1)) + ":";
      auto host = HostPath(dos, drive + "\\X");
      FUZZ_CHECK(DriveExists(dos, d) == host.has_value());
      if (host) FUZZ_CHECK(host->size() >= 2 && host->substr(host->size() - 2) == "/X");
    }
    CurrentDrive(dos);
    CurrentDirectory(dos);
  }
  return 0;
}
