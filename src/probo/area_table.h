// The file-area configuration filecfg.pro: a table of 266-byte area records,
// numbered from 1, read by number straight from the file (no copy in memory).
#pragma once

#include <cstdint>
#include <string>

#include "dos/dos_records.h"

struct DosWorld;

inline constexpr std::size_t kAreaRecordLength = 266;
inline constexpr std::size_t kAreaFieldWidth = 80;
inline const std::string kAreaTableName = "filecfg.pro";

// One area record, bytes as stored.
struct AreaRecord {
  std::string bytes = std::string(kAreaRecordLength, '\0');

  std::string AreaName() const { return bytes.substr(0, kAreaFieldWidth); }
  std::string FileListPath() const { return bytes.substr(80, kAreaFieldWidth); }
  std::string DownloadPath() const { return bytes.substr(160, kAreaFieldWidth); }
  unsigned GroupingByte() const { return static_cast<unsigned char>(bytes[253]); }
};

// Opens ProboDir + "filecfg.pro" for reading records.
bool OpenAreaTable(DosWorld& dos, const std::string& proboDir, RecordFile& table);
// File length / 266, rounded to the nearest whole number, a half to even.
std::int16_t AreaCount(const RecordFile& table);
// Record n; n below 1 reads area 1, above the count the last area.
AreaRecord ReadArea(RecordFile& table, std::int64_t n);

// The cleaned text cut before its first blank (text after the terminator drops out).
std::string PathValue(const std::string& field);
// The path value ending in a backslash.
std::string DirectoryValue(const std::string& field);
