// Small writers of a file-area table and file lists for the area tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/headless.h"

struct TestArea {
  std::string name;
  std::string listPath;      // DOS path
  std::string downloadPath;  // DOS path
};

inline std::string AreaRecordBytes(const TestArea& area) {
  std::string record(266, '\0');
  record.replace(0, std::min<std::size_t>(80, area.name.size()), area.name.substr(0, 80));
  record.replace(80, std::min<std::size_t>(80, area.listPath.size()), area.listPath.substr(0, 80));
  record.replace(160, std::min<std::size_t>(80, area.downloadPath.size()), area.downloadPath.substr(0, 80));
  return record;
}

inline void WriteAreaTable(const std::string& hostPath, const std::vector<TestArea>& areas) {
  std::string bytes;
  for (const TestArea& area : areas) bytes += AreaRecordBytes(area);
  WriteFileBytes(hostPath, bytes);
}
