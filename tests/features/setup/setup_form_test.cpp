#include "features/setup/setup_form.h"

#include <gtest/gtest.h>

#include <fstream>

#include "dos/dos_drives.h"
#include "dos/dos_world.h"
#include "frame/settings.h"
#include "screen/status_line.h"
#include "support/headless.h"
#include "support/in_process.h"
#include "terminal/console.h"

namespace {

struct SetupRun {
  std::string config;  // davazad.cfg afterwards, "" when missing
};

// Settings whose program directory is the temporary folder.
Settings FreshSettings(DosWorld& dos, const TempDir& dir) {
  InitDriveMap(dos, nullptr);
  return Settings{.programDir = dir.Path() + "/"};
}

std::string ConfigOf(const TempDir& dir) {
  return std::ifstream(dir / "davazad.cfg") ? ReadFileBytes(dir / "davazad.cfg") : "";
}

}  // namespace

TEST(SetupForm, FreshFormShowsLabelsAndFiveEmptyFields) {
  DosWorld dos;
  TempDir dir;
  const Settings settings = FreshSettings(dos, dir);
  UseScriptKeys("");
  // The used-up script ends the run inside the editor, with the form on the screen.
  EXPECT_THROW(SetupForm(dos, settings.programDir), ProgramExit);
  const char* labels[] = {"Copy-Laufwerk [F:\\]     :", "Boxinfo-File-Name       :", "Hudson-Base-Nr: 1 - ??? :",
                          "Gif-Betracher           :", "externer Editor         :"};
  const int widths[] = {30, 42, 3, 42, 42};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(ScreenText(5 + k, 7, 25), labels[k]);
    EXPECT_EQ(AttributeAt(5 + k, 7), 0x71);
    EXPECT_EQ(ScreenText(5 + k, 33, widths[k]), std::string(widths[k], ' '));
    EXPECT_EQ(AttributeAt(5 + k, 33), k == 0 ? 0x1F : 0x70);
    EXPECT_EQ(AttributeAt(5 + k, 33 + widths[k] - 1), k == 0 ? 0x1F : 0x70);
  }
  EXPECT_NE(ScreenText(4, 5, 1), " ") << "window frame drawn";
  // The editor's status text replaces the setup's own.
  EXPECT_NE(ScreenRow(25).find("Speichern"), std::string::npos) << ScreenRow(25);
  EXPECT_EQ(ConfigOf(dir), "");
}

TEST(SetupForm, F10WritesTheFileAndTheSettingsActAtOnce) {
  DosWorld dos;
  TempDir dir;
  Settings settings = FreshSettings(dos, dir);
  settings.copyPath = "C:\\OLD\\";
  std::string workCopyPath = settings.copyPath;
  UseScriptKeys(
      "f:\\cd<Down>BOXINFO.TXT<Down>7<Down>C:\\VPIC.EXE<Down>\xc3\xa4"
      "dit<F10>");
  TakeOverSetupForm(SetupForm(dos, settings.programDir), settings, workCopyPath);
  EXPECT_EQ(ConfigOf(dir), "f:\\cd\\\r\n" + std::string("BOXINFO.TXT") + std::string(31, ' ') + "\r\n7  \r\n" +
                               "C:\\VPIC.EXE" + std::string(31, ' ') +
                               "\r\n\x84"
                               "dit" +
                               std::string(38, ' ') + "\r\n");
  EXPECT_EQ(workCopyPath, "F:\\CD\\");
  EXPECT_EQ(settings.copyPath, "C:\\OLD\\");
  EXPECT_EQ(settings.boxInfoFileName, "BOXINFO.TXT");
  EXPECT_EQ(settings.hudsonBaseNumber, 7);
  EXPECT_EQ(settings.pictureViewer, "C:\\VPIC.EXE");
  EXPECT_EQ(settings.externalEditor,
            "\x84"
            "dit");
}

TEST(SetupForm, EscKeepsEditsForTheRunButNotInTheFile) {
  DosWorld dos;
  TempDir dir;
  Settings settings = FreshSettings(dos, dir);
  std::string workCopyPath;
  const std::string config = "F:\\\r\nBOX.TXT\r\n1\r\nOLDVIEW\r\nEDIT\r\n";
  WriteFileBytes(dir / "davazad.cfg", config);
  UseScriptKeys("<Down><Down><Down><Del><Del><Del><Del><Del><Del><Del>NEWVIEW<Up><Del>2<Esc>");
  TakeOverSetupForm(SetupForm(dos, settings.programDir), settings, workCopyPath);
  EXPECT_EQ(settings.pictureViewer, "NEWVIEW");
  EXPECT_EQ(settings.hudsonBaseNumber, 2);
  EXPECT_EQ(ConfigOf(dir), config);
}
