// Settings from the environment, davazad.cfg and the setup form, on real files.
#include "frame/settings.h"

#include <gtest/gtest.h>

#include "dos/cp437.h"
#include "dos/dos_drives.h"
#include "dos/dos_world.h"
#include "dos/wall_clock.h"
#include "support/headless.h"

namespace {

// Fresh settings whose program directory is the temporary folder (host paths are
// DOS paths on drive C: when no drive map is given).
Settings FreshSettingsIn(DosWorld& dos, const TempDir& dir) {
  EXPECT_FALSE(InitDriveMap(dos, nullptr).has_value());
  return Settings{.programDir = dir.Path() + "\\"};
}

}  // namespace

TEST(Settings, LeadingNumber) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {" 12abc", 12},
      {"abc", 0},
      {"", 0},
      {"2.5", 2},
      {"3.5", 4},
      {"2.51", 3},
      {"1.49", 1},
      {"-2.5", -2},
      {"-3.5", -4},
      {"+7", 7},
      {".5", 0},
      {".6", 1},
      {"32767", 32767},
      {"-32768", -32768},
      {"32768", 0},
      {"-32769", 0},
      {"99999999999999999999999", 0},
      {"-", 0},
      {"1 2", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(Settings, ReadEnvironment) {
  DosWorld dos;
  struct Case {
    std::vector<std::string> entries;
    std::string programDir;
    std::string proboDir;
  } cases[] = {
      {{"zep=C:\\TOOLS"}, "C:\\TOOLS\\", ""},
      {{"ZEP=C:\\TOOLS\\"}, "C:\\TOOLS\\", ""},
      {{"ZEP="}, "\\", ""},
      {{"ZEP=   "}, "\\", ""},
      {{"ZEP=  C:\\Mixed  "}, "C:\\Mixed\\", ""},
      {{"PB=C:\\A", "HOME=/root", "pB=C:\\B"}, "", "C:\\B\\"},
      {{"ZEPX=C:\\X", "PBX=C:\\Y", "XPB=C:\\Z"}, "", ""},
      {{"PATH=/bin", "", "PB=C:\\LATE"}, "", ""},
  };
  for (const auto& c : cases) {
    std::string programDir, proboDir;
    ReadEnvironment(dos, c.entries, programDir, proboDir);
    EXPECT_EQ(programDir, c.programDir) << c.entries[0];
    EXPECT_EQ(proboDir, c.proboDir) << c.entries[0];
  }
}

TEST(Settings, TodayTextIsDayMonthYear) {
  EXPECT_EQ(DateText(24, 12, 1996), "24.12.1996");
  EXPECT_EQ(DateText(1, 2, 2003), "01.02.2003");
  const std::string today = TodayText();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[2], '.');
  EXPECT_EQ(today[5], '.');
}

TEST(Settings, MissingFileLeavesEverythingEmpty) {
  DosWorld dos;
  TempDir dir;
  Settings settings = FreshSettingsIn(dos, dir);
  EXPECT_FALSE(LoadSettings(dos, settings));
  EXPECT_EQ(settings.copyPath, "");
  EXPECT_EQ(settings.boxInfoFileName, "");
  EXPECT_EQ(settings.hudsonBaseNumber, 0);
}

TEST(Settings, FiveLinesBecomeTheSettings) {
  DosWorld dos;
  TempDir dir;
  Settings settings = FreshSettingsIn(dos, dir);
  WriteFileBytes(dir / "davazad.cfg", "  F:\\CD  \r\n BOXINFO.TXT \r\n 12abc\r\nviewer %1\r\n  edit\r\n");
  ASSERT_TRUE(LoadSettings(dos, settings));
  EXPECT_EQ(settings.copyPath, "F:\\CD");
  EXPECT_EQ(settings.boxInfoFileName, "BOXINFO.TXT");
  EXPECT_EQ(settings.hudsonBaseNumber, 12);
  EXPECT_EQ(settings.pictureViewer, "viewer %1");
  EXPECT_EQ(settings.externalEditor, "edit");
}

TEST(Settings, EmptyFirstLineGivesTheWorkingPlaceWithABackslash) {
  DosWorld dos;
  TempDir dir;
  Settings settings = FreshSettingsIn(dos, dir);
  WriteFileBytes(dir / "davazad.cfg", "\r\nx\r\n");
  ASSERT_TRUE(LoadSettings(dos, settings));
  std::string here = CurrentDrive(dos) + CurrentDirectory(dos);
  if (here.back() != '\\') here += '\\';
  EXPECT_EQ(settings.copyPath, here);
  EXPECT_NE(settings.copyPath.substr(settings.copyPath.size() - 2), "\\\\");
}

TEST(Settings, BadFilesGiveClearResults) {
  DosWorld dos;
  std::string longLine(100000, 'L');
  std::string nineLines;
  for (int n = 1; n <= 9; ++n) nineLines += "line" + std::to_string(n) + "\r\n";
  struct Case {
    std::string bytes;
    std::vector<std::string> settings;  // copy path, box-info file, picture viewer, editor
    std::int16_t hudson;
  } cases[] = {
      // The first five lines are the settings.
      {nineLines, {"line1", "line2", "line4", "line5"}, 0},
      // A very long line is kept whole.
      {longLine + "\r\n\r\n99999\r\n", {longLine, "", "", ""}, 0},
      // Binary bytes stay as they are; NUL bytes are dropped; a file edited here may
      // end its lines with LF alone.
      {std::string("A\0B\r\n\x01\xFF\x1B\r\n7\n8\r\n", 15), {"AB", "\x01\xFF\x1B", "8", ""}, 7},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Settings settings = FreshSettingsIn(dos, dir);
    WriteFileBytes(dir / "davazad.cfg", c.bytes);
    ASSERT_TRUE(LoadSettings(dos, settings));
    EXPECT_EQ(settings.copyPath, c.settings[0]);
    EXPECT_EQ(settings.boxInfoFileName, c.settings[1]);
    EXPECT_EQ(settings.hudsonBaseNumber, c.hudson);
    EXPECT_EQ(settings.pictureViewer, c.settings[2]);
    EXPECT_EQ(settings.externalEditor, c.settings[3]);
  }
}

TEST(Settings, SetupFormIsTakenOverWithoutTouchingCopyPath) {
  Settings settings{.copyPath = "F:\\"};
  std::string workCopyPath = "F:\\";
  std::vector<std::string> values = {"", "  g:\\neu\\cd ", " box.ans ", " 3.5", " gif ", " ed ", "", ""};
  TakeOverSetupForm(values, settings, workCopyPath);
  EXPECT_EQ(workCopyPath, "G:\\NEU\\CD");
  EXPECT_EQ(settings.copyPath, "F:\\");
  EXPECT_EQ(settings.boxInfoFileName, "box.ans");
  EXPECT_EQ(settings.hudsonBaseNumber, 4);
  EXPECT_EQ(settings.pictureViewer, "gif");
  EXPECT_EQ(settings.externalEditor, "ed");

  // An empty first field leaves the work copy path as it was.
  values[1] = "   ";
  TakeOverSetupForm(values, settings, workCopyPath);
  EXPECT_EQ(workCopyPath, "G:\\NEU\\CD");
}
