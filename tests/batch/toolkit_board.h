// Boards for the tests of the commands that report on and change the file areas:
// small areas whose files have chosen contents and dates, the demo board, and
// a snapshot of everything on a board with the files' times.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "support/cron_run.h"
#include "support/headless.h"
#include "support/test_board.h"
#include "tools/fixture/demo_board.h"
#include "tools/fixture/records.h"

namespace toolkit_test {

namespace fs = std::filesystem;

// A file of an area: its name, contents, age in days and description lines.
struct AreaFile {
  std::string name;
  std::string bytes;
  int ageDays = 0;
  std::vector<std::string> description;  // the first line, then continuation lines as written
};

struct BoardArea {
  std::string name;
  std::vector<AreaFile> files;
  unsigned group = 0;
};

inline void SetAge(const std::string& path, int days) {
  const std::time_t when = std::time(nullptr) - static_cast<std::time_t>(days) * 86400 - 3600;
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Areas 1..n in C:\FILES\An with their lists C:\FILES\An\FILE.BBS.
inline void WriteBoardAreas(const TestBoard& board, const std::vector<BoardArea>& areas) {
  std::vector<std::string> records;
  for (std::size_t k = 0; k < areas.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    const fs::path folder = board.root / ("FILES/A" + n);
    fs::create_directories(folder);
    fixture::FileArea record{areas[k].name, "C:\\FILES\\A" + n + "\\FILE.BBS", "C:\\FILES\\A" + n};
    record.groupingByte = static_cast<std::uint8_t>(areas[k].group);
    records.push_back(fixture::FileAreaRecord(record));
    std::vector<std::string> lines;
    for (const AreaFile& file : areas[k].files) {
      lines.push_back(fixture::FileLine(file.name, file.description.empty() ? "" : file.description[0]));
      for (std::size_t d = 1; d < file.description.size(); ++d) lines.push_back(file.description[d]);
      if (file.ageDays < 0) continue;  // listed, not there
      WriteFileBytes(folder / file.name, file.bytes);
      SetAge(folder / file.name, file.ageDays);
    }
    WriteFileBytes(folder / "FILE.BBS", fixture::CrLfLines(lines));
  }
  WriteFileBytes(board.pb + "/filecfg.pro", fixture::Concat(records));
}

// The board as the example crontab names it, with its LANG=C.UTF-8: the lines
// are UTF-8 (without a LANG they are ASCII, as the screen writes them).
inline std::map<std::string, std::string> BoardEnvironment(const TestBoard& board) {
  std::map<std::string, std::string> environment = board.Options().environment;
  environment["LANG"] = "C.UTF-8";
  return environment;
}

inline CronRun Cron(const TestBoard& board, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& wrapper = {}) {
  return RunAsCron(arguments, BoardEnvironment(board), board.root.Path(), wrapper);
}

// The demo board in a folder of its own, and its environment.
struct DemoBoardHere {
  TempDir dir;
  std::map<std::string, std::string> environment;
  DemoBoardHere() {
    const fixture::DemoBoard demo = fixture::WriteDemoBoard(dir / "bbs");
    for (const std::string& entry : demo.environment) {
      const auto eq = entry.find('=');
      environment[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    environment["LANG"] = "C.UTF-8";
  }
  std::string C(const std::string& path) const { return dir / ("bbs/c/" + path); }
  CronRun Cron(const std::vector<std::string>& arguments) const {
    return RunAsCron(arguments, environment, dir.Path());
  }
};

// Every file under the folder with its bytes and modification time; what
// "changes nothing" compares. The lock file is left out.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename() == "davazad.lck") continue;
    struct stat st {};
    ::lstat(entry.path().c_str(), &st);
    std::string& value = files[entry.path().string()];
    // The program folder changes when the lock file is made there.
    if (!fs::exists(entry.path() / "davazad.cfg"))
      value = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " ";
    if (entry.is_regular_file()) value += ReadFileBytes(entry.path().string());
  }
  return files;
}

}  // namespace toolkit_test
