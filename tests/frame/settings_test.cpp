// Settings from the environment, davazad.cfg and the setup form, on real files.
#include "frame/settings.h"
#include "state/today_text.h"

#include <gtest/gtest.h>

#include "dos/cp437.h"
#include "dos/dos_drives.h"
#include "state/program_state.h"
#include "support/headless.h"
#include "dos/dos_world.h"

namespace {

// A fresh state whose ProgramDir is the temporary folder (host paths are DOS
// paths on drive C: when no drive map is given).
void FreshStateIn(DosWorld& dos, const TempDir& dir) {
  ASSERT_FALSE(InitDriveMap(dos, nullptr).has_value());
  State = ProgramState{};
  State.ProgramDir = dir.Path() + "\\";
}

}  // namespace

TEST(Settings, LeadingNumber) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {" 12abc", 12}, {"abc", 0},     {"", 0},        {"2.5", 2},         {"3.5", 4},
      {"2.51", 3},    {"1.49", 1},    {"-2.5", -2},   {"-3.5", -4},       {"+7", 7},
      {".5", 0},      {".6", 1},      {"32767", 32767}, {"-32768", -32768}, {"32768", 0},
      {"-32769", 0},  {"99999999999999999999999", 0}, {"-", 0},  {"1 2", 1},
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
    State = ProgramState{};
    ReadEnvironment(dos, c.entries);
    EXPECT_EQ(State.ProgramDir, c.programDir) << c.entries[0];
    EXPECT_EQ(State.ProboDir, c.proboDir) << c.entries[0];
  }
}

TEST(Settings, TodayTextIsDayMonthYear) {
  EXPECT_EQ(DateText(24, 12, 1996), "24.12.1996");
  EXPECT_EQ(DateText(1, 2, 2003), "01.02.2003");
  BuildTodayText();
  ASSERT_EQ(State.TodayText.size(), 10u);
  EXPECT_EQ(State.TodayText[2], '.');
  EXPECT_EQ(State.TodayText[5], '.');
}

TEST(Settings, MissingFileLeavesEverythingEmpty) {
  DosWorld dos;
  TempDir dir;
  FreshStateIn(dos, dir);
  EXPECT_FALSE(LoadSettings(dos));
  EXPECT_EQ(State.CopyPath, "");
  EXPECT_EQ(State.WorkCopyPath, "");
  EXPECT_EQ(State.HudsonBaseNumber, 0);
}

TEST(Settings, FiveLinesBecomeTheSettings) {
  DosWorld dos;
  TempDir dir;
  FreshStateIn(dos, dir);
  WriteFileBytes(dir / "davazad.cfg", "  F:\\CD  \r\n BOXINFO.TXT \r\n 12abc\r\nviewer %1\r\n  edit\r\n");
  ASSERT_TRUE(LoadSettings(dos));
  EXPECT_EQ(State.CopyPath, "F:\\CD");
  EXPECT_EQ(State.WorkCopyPath, "F:\\CD");
  EXPECT_EQ(State.BoxInfoFileName, "BOXINFO.TXT");
  EXPECT_EQ(State.HudsonBaseNumber, 12);
  EXPECT_EQ(State.PictureViewer, "viewer %1");
  EXPECT_EQ(State.ExternalEditor, "edit");
}

TEST(Settings, EmptyFirstLineGivesTheWorkingPlaceWithABackslash) {
  DosWorld dos;
  TempDir dir;
  FreshStateIn(dos, dir);
  WriteFileBytes(dir / "davazad.cfg", "\r\nx\r\n");
  ASSERT_TRUE(LoadSettings(dos));
  std::string here = CurrentDrive(dos) + CurrentDirectory(dos);
  if (here.back() != '\\') here += '\\';
  EXPECT_EQ(State.CopyPath, here);
  EXPECT_EQ(State.WorkCopyPath, here);
  EXPECT_NE(State.CopyPath.substr(State.CopyPath.size() - 2), "\\\\");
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
    FreshStateIn(dos, dir);
    WriteFileBytes(dir / "davazad.cfg", c.bytes);
    ASSERT_TRUE(LoadSettings(dos));
    EXPECT_EQ(State.CopyPath, c.settings[0]);
    EXPECT_EQ(State.BoxInfoFileName, c.settings[1]);
    EXPECT_EQ(State.HudsonBaseNumber, c.hudson);
    EXPECT_EQ(State.PictureViewer, c.settings[2]);
    EXPECT_EQ(State.ExternalEditor, c.settings[3]);
  }
}

TEST(Settings, SetupFormIsTakenOverWithoutTouchingCopyPath) {
  State = ProgramState{};
  State.CopyPath = State.WorkCopyPath = "F:\\";
  std::vector<std::string> values = {"", "  g:\\neu\\cd ", " box.ans ", " 3.5", " gif ", " ed ", "", ""};
  TakeOverSetupForm(values);
  EXPECT_EQ(State.WorkCopyPath, "G:\\NEU\\CD");
  EXPECT_EQ(State.CopyPath, "F:\\");
  EXPECT_EQ(State.BoxInfoFileName, "box.ans");
  EXPECT_EQ(State.HudsonBaseNumber, 4);
  EXPECT_EQ(State.PictureViewer, "gif");
  EXPECT_EQ(State.ExternalEditor, "ed");

  // An empty first field leaves the work copy path as it was.
  values[1] = "   ";
  TakeOverSetupForm(values);
  EXPECT_EQ(State.WorkCopyPath, "G:\\NEU\\CD");
}
