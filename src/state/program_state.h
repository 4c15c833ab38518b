// The program-wide values. A restart replaces the whole State with a fresh one,
// so nothing of the old run survives but the screen, the working place and the files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "terminal/cell_screen.h"

// The settings file in the program directory.
inline constexpr char kConfigFileName[] = "davazad.cfg";

struct AreaListPosition {
  std::int16_t cursorArea = 0;  // 0: nothing remembered
  std::int16_t firstShown = 1;
  std::int16_t topRow = 7;
  std::int16_t lastShown = 15;
};

struct ProgramState {
  std::string ProgramDir;  // "ZEP=", ends in "\" when not empty
  std::string ProboDir;    // "PB=", ends in "\" when not empty
  std::string TodayText;   // dd.mm.yyyy
  std::uint16_t VideoSegment = 0xB800;
  bool StatisticsOnly = false;
  ScreenArray ScreenBuffer = ScreenArray(kScreenArraySize, 0);
  std::vector<std::string> StatusTexts = std::vector<std::string>(31);

  // Settings from davazad.cfg.
  std::string CopyPath;
  std::string WorkCopyPath;
  std::string BoxInfoFileName;
  std::int16_t HudsonBaseNumber = 0;
  std::string PictureViewer;
  std::string ExternalEditor;

  std::int16_t AskCopyDate = 0;

  AreaListPosition AreaList;
};

extern ProgramState State;
