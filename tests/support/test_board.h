// A small bulletin board on a temporary drive C: for headless runs: the program
// directory C:\PROG (with a davazad.cfg unless told otherwise) and the Probo
// directory C:\PB; the program starts with C:\ as its working place.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless.h"

struct TestBoard {
  TempDir root;
  std::string prog = root / "PROG";
  std::string pb = root / "PB";

  explicit TestBoard(bool withCfg = true, const std::string& hudsonBaseNumber = "1") {
    std::filesystem::create_directory(prog);
    std::filesystem::create_directory(pb);
    if (withCfg) WriteSettings("F:\\", "BOXINFO.TXT", hudsonBaseNumber, "", "");
  }
  void WriteSettings(const std::string& copyPath, const std::string& boxInfo, const std::string& hudson,
                     const std::string& viewer, const std::string& editor) const {
    WriteFileBytes(prog + "/davazad.cfg",
                   copyPath + "\r\n" + boxInfo + "\r\n" + hudson + "\r\n" + viewer + "\r\n" + editor + "\r\n");
  }
  HeadlessOptions Options(std::vector<std::string> arguments = {}) const {
    HeadlessOptions options;
    options.arguments = std::move(arguments);
    options.environment = {{"DAVAZAD_DRIVES", "C=" + root.Path()}, {"ZEP", "C:\\PROG"}, {"PB", "C:\\PB"}};
    options.workingDirectory = root.Path();
    return options;
  }
};

// True when some row of the dump holds text (UTF-8).
inline bool ScreenHas(const ScreenDump& dump, const std::string& text) {
  for (const auto& row : dump.rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}
