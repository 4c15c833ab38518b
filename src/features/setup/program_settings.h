// What the features read of the run's set-up: the program's and the board's
// folders, today's date and the settings of davazad.cfg. The frame builds it at
// start (afresh at a restart) and hands it down; the setup's values replace the
// file's settings for the rest of the run.
#pragma once

#include <cstdint>
#include <string>

// The settings file in the program directory.
inline constexpr char kConfigFileName[] = "davazad.cfg";

struct Settings {
  std::string programDir;  // "ZEP=", ends in "\" when not empty
  std::string proboDir;    // "PB=", ends in "\" when not empty
  std::string todayText;   // dd.mm.yyyy; the statistics renew it
  // The five lines of davazad.cfg.
  std::string copyPath;  // where F9 copies to; the import starts from the main loop's copy of it
  std::string boxInfoFileName;
  std::int16_t hudsonBaseNumber = 0;
  std::string pictureViewer;
  std::string externalEditor;
};
