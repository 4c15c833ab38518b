// Builds 200-byte caller-log records for the statistics tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

struct Call {
  int day = 1, month = 1, year = 96;
  int inH = 0, inM = 0, inS = 0, outH = 0, outM = 0, outS = 0;
  std::string name = "Anna Anrufer";
  std::string location = "Bonn";
  std::int32_t last = 0;     // offset 97
  std::int16_t number = 0;   // offset 101
};

inline std::string CallerRecordBytes(const Call& c) {
  std::string r(200, '\0');
  const int bytes[] = {c.day, c.month, c.year, c.inH, c.inM, c.inS, c.outH, c.outM, c.outS};
  for (int i = 0; i < 9; ++i) r[i] = static_cast<char>(bytes[i]);
  // The name has 36 bytes before the location begins at offset 45.
  r.replace(9, c.name.size(), c.name);
  r.replace(45, c.location.size(), c.location);
  // The low byte goes first: 28800 (0x7080) becomes 80 70 00 00. The cast to unsigned keeps the
  // bit pattern of a negative number, so -5 becomes FB FF FF FF.
  for (int i = 0; i < 4; ++i) r[97 + i] = static_cast<char>((static_cast<std::uint32_t>(c.last) >> (8 * i)) & 0xff);
  for (int i = 0; i < 2; ++i) r[101 + i] = static_cast<char>((static_cast<std::uint16_t>(c.number) >> (8 * i)) & 0xff);
  return r;
}
