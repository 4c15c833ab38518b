// The modification time of a file as the program keeps it: seconds and
// nanoseconds, so that a copy can carry the exact time over.
#pragma once

#include <cstdint>

struct DosFileTime {
  std::int64_t seconds = 0;  // modification time, seconds since the epoch
  std::int64_t nanoseconds = 0;
};
