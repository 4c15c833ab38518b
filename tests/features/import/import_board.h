// The board of the import tests: drive C: with the program folder, the board
// and two download directories, drive F: the data carrier; archives made by
// the real archivers here, and the keys that lead to the import and out of it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/headless.h"
#include "tests/probo/board_files.h"
#include "tools/fixture/run_tool.h"

namespace import_board {

// Drive C: holds the program folder C:\PROG, the board C:\PB and the download
// directories C:\DL\ZIEL and C:\DL\ZWEI; drive F: is the data carrier, where the
// browser starts (the copy path of the settings).
struct Board {
  TempDir root;
  std::string c = root / "c";
  std::string cd = root / "cd";

  explicit Board(const std::string& thirdDownload = "C:\\FEHLT", const std::string& startPath = "F:\\") {
    for (const char* d : {"c/PROG", "c/PB", "c/DL/ZIEL", "c/DL/ZWEI", "cd"})
      std::filesystem::create_directories(root / d);
    WriteAreaTable(c + "/PB/filecfg.pro", {{"Ziel", "C:\\PB\\ZIEL.BBS", "C:\\DL\\ZIEL"},
                                           {"Zwei", "C:\\PB\\ZWEI.BBS", "C:\\DL\\ZWEI\\"},
                                           {"Dritte", "C:\\PB\\DRITTE.BBS", thirdDownload}});
    WriteFileBytes(c + "/PROG/davazad.cfg", startPath + "\r\nC:\\PROG\\BOXINFO.TXT\r\n1\r\n\r\n\r\n");
    WriteFileBytes(c + "/PROG/BOXINFO.TXT", "Die Box\r\n");
  }
  HeadlessOptions Options() const {
    HeadlessOptions options;
    options.environment = {{"DAVAZAD_DRIVES", "C=" + c + ";F=" + cd}, {"ZEP", "C:\\PROG"}, {"PB", "C:\\PB"}};
    options.workingDirectory = c + "/PROG";
    return options;
  }
  std::string List(const std::string& name = "ZIEL.BBS") const {
    return std::filesystem::exists(c + "/PB/" + name) ? ReadFileBytes(c + "/PB/" + name) : "(none)";
  }
};

inline bool Shows(const ScreenDump& dump, const std::string& text) {
  for (const auto& row : dump.rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}
inline bool AnyShows(const HeadlessRun& run, const std::string& text) {
  for (const auto& dump : run.dumps)
    if (Shows(dump, text)) return true;
  return false;
}

struct Kind {
  std::string ending;
  std::vector<std::string> make;  // the real archiver: create with members
  std::vector<std::string> list;  // the real archiver: list members
};
inline const Kind kKinds[] = {
    {"ZIP", {"zip", "-q"}, {"unzip", "-l"}},
    {"ARJ", {"/usr/bin/arj", "a", "-y"}, {"/usr/bin/arj", "l"}},
    {"LZH", {"jlha", "a"}, {"lhasa", "l"}},
};

// An archive at path made by the real archiver from the members (name, bytes).
inline void MakeArchive(const std::string& path, const Kind& kind,
                        const std::vector<std::pair<std::string, std::string>>& members) {
  TempDir stage;
  std::vector<std::string> argv = kind.make;
  argv.push_back(path);
  for (const auto& [name, bytes] : members) {
    WriteFileBytes(stage / name, bytes);
    argv.push_back(name);
  }
  fixture::ToolOptions inStage;
  inStage.workingDirectory = stage.Path();
  fixture::ToolRun made = fixture::RunTool(argv, inStage);
  ASSERT_EQ(made.status, 0) << made.output;
}

// The archiver's listing, lower-cased (lhasa shows names in small letters).
inline std::string Listing(const std::string& path, const Kind& kind) {
  std::vector<std::string> argv = kind.list;
  argv.push_back(path);
  std::string text = fixture::RunTool(argv).output;
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// Main menu to the import; the browser starts on F:\.
inline const std::string kToImport = "<Return>f";
// After a pass: Esc leaves the browser and so the import, Q ends the program.
inline const std::string kLeave = "<Esc>Q";

}  // namespace import_board
