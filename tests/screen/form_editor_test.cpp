#include "screen/form_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <variant>

#include "dos/dos_drives.h"
#include "dos/dos_world.h"
#include "features/import/import_save.h"
#include "features/setup/setup_form.h"
#include "screen/text_screen.h"
#include "support/headless.h"
#include "support/in_process.h"
#include "terminal/cell_screen.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "terminal/script_console.h"

namespace {

struct FormRun {
  int status = 0;
  std::vector<FormField> fields;
  std::vector<std::string> values;  // v[1..5]
  // nullopt when no configuration file exists after the run, which differs from an empty file.
  std::optional<std::string> configAfter;
  int beeps = 0;
};

// Counts bytes, which equal columns for table values in CP437. The text must not be longer than
// width: the unsigned difference would wrap and std::string would throw.
std::string Pad(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// Runs the setup form's editor on a fresh table with the given configuration file
// (nullopt: none) and keys; before lets a test paint the screen first.
FormRun RunSetupEditor(DosWorld& dos, const std::optional<std::string>& config, const std::string& keys,
                       void (*before)() = nullptr) {
  TempDir dir;
  InitDriveMap(dos, nullptr);
  const std::string programDir = dir.Path() + "/";
  if (config) WriteFileBytes(dir / "davazad.cfg", *config);
  // A console that dumps to a file, so that the sounds can be counted.
  UseScriptKeys("");
  InstallConsole(MakeScriptConsole(std::get<std::vector<ScriptStep>>(ParseKeyScript(keys)), dir / "dump"));
  if (before) before();
  FormRun run;
  Form form = MakeSetupForm(dos, programDir);
  run.status = EditForm(form);
  run.fields = form.fields;
  run.values.assign(form.values.begin() + 1, form.values.begin() + 6);
  if (std::ifstream(dir / "davazad.cfg")) run.configAfter = ReadFileBytes(dir / "davazad.cfg");
  TheConsole().Finish(0);
  std::vector<ScreenDump> dumps = ParseDumps(ReadFileBytes(dir / "dump"));
  if (!dumps.empty()) run.beeps = dumps.back().beeps;
  return run;
}

}  // namespace

TEST(FormEditor, EditingKeysChangeTheFieldOnScreenAndInTheTable) {
  DosWorld dos;
  struct Case {
    const char* name;
    const char* config;  // lines of davazad.cfg
    const char* keys;
    int field;          // the field to look at
    std::string value;  // its value in the table afterwards (without padding)
  } cases[] = {
      {"typing overwrites", "ABCDEF\r\n", "xy<Esc>", 1, "xyCDEF\\"},
      {"insert shifts right", "ABCDEF\r\n", "<Ins>xy<Esc>", 1, "xyABCDEF\\"},
      {"Ins twice is overwrite again", "ABCDEF\r\n", "<Ins><Ins>x<Esc>", 1, "xBCDEF\\"},
      {"backspace pulls the rest left", "ABCDEF\r\n", "<Right><Right><Backspace><Esc>", 1, "ACDEF\\"},
      {"del pulls the rest onto the cursor", "ABCDEF\r\n", "<Right><Del><Esc>", 1, "ACDEF\\"},
      {"left and right move", "ABCDEF\r\n", "<Right><Right><Right><Left>#<Esc>", 1, "AB#DEF\\"},
      {"Alt+Z restores the stored image", "ABCDEF\r\n", "xy<Del><Ins>zz<A-z><Esc>", 1, "ABCDEF\\"},
      {"Alt+Z keeps the cursor", "ABCDEF\r\n", "xy<A-z>#<Esc>", 1, "AB#DEF\\"},
      {"Ctrl+End goes to the last column", "\r\n\r\n123\r\n", "<Down><Down><C-End>#<Esc>", 3, "12#"},
      {"Ctrl+Home goes to the first column", "\r\n\r\n123\r\n", "<Down><Down><Right><C-Home>#<Esc>", 3, "#23"},
      {"Ctrl+Right goes behind the next blank", "AB CD EF\\\r\n", "<C-Right>#<Esc>", 1, "AB #D EF\\"},
      {"Ctrl+Right at a blank-free end uses the column after", "\r\n\r\n123\r\n", "<Down><Down><C-Right>#<Esc>", 3,
       "12#"},
      {"Ctrl+Left goes onto the blank before", "\r\n\r\n1 3\r\n", "<Down><Down><C-End><C-Left>#<Esc>", 3, "1#3"},
      {"Ctrl+Left without a blank stays", "\r\n\r\n123\r\n", "<Down><Down><C-End><C-Left>#<Esc>", 3, "12#"},
      {"typing past the last column wraps to the first", "", "<Down><Down>1234<Esc>", 3, "423"},
      {"insert in a full field loses the last character", "\r\n\r\n123\r\n", "<Down><Down><Ins>9<Esc>", 3, "912"},
      {"a value longer than the field is cut", "\r\n\r\n12345\r\n", "<Down><Down><Esc>", 3, "123"},
      {"Return on the last field goes to the first", "", "<End><Return>x<Esc>", 1, "x"},
      {"Up on the first field goes to the last", "", "<Up>x<Esc>", 5, "x"},
      {"Home goes to field 1", "", "<Down><Down><Home>x<Esc>", 1, "x"},
      {"PgDn keeps the current field", "", "<Down><PgDn>x<Esc>", 2, "x"},
      {"an umlaut is stored as its CP437 byte", "", "<Down>\xc3\xa4<Esc>", 2, "\x84"},
  };
  for (const auto& c : cases) {
    FormRun run = RunSetupEditor(dos, std::string(c.config), c.keys);
    EXPECT_EQ(run.status, kFormEscape) << c.name;
    std::string expected = c.value;
    const std::size_t width = run.fields[c.field - 1].width;
    EXPECT_EQ(run.values[c.field - 1], Pad(expected, width)) << c.name;
    EXPECT_EQ(run.configAfter, std::string(c.config)) << c.name << ": Esc writes nothing";
  }
}

TEST(FormEditor, CtrlRightStaysWhenTheColumnAfterTheFieldIsNotBlank) {
  DosWorld dos;
  // Field 3 holds no blank; the cell just after it carries a character.
  FormRun run = RunSetupEditor(dos, std::string("\r\n\r\n123\r\n"), "<Down><Down><C-Right>#<Esc>", [] {
    MoveCursor(7, 36);
    PutText("X");
  });
  EXPECT_EQ(run.values[2], "#23");
}

TEST(FormEditor, RefusedMovesBeepAndChangeNothing) {
  DosWorld dos;
  struct Case {
    const char* keys;
    int beeps;
  } cases[] = {
      {"<Backspace><Esc>", 1}, {"<Left><Esc>", 1},        {"<C-End><Right><Esc>", 1},
      {"<F1><S-F3><Esc>", 2},  {"<Right><Left><Esc>", 0},
  };
  for (const auto& c : cases) {
    FormRun run = RunSetupEditor(dos, std::string("ABC\\\r\n"), c.keys);
    EXPECT_EQ(run.beeps, c.beeps) << c.keys;
    EXPECT_EQ(run.values[0], Pad("ABC\\", 30)) << c.keys;
  }
}

TEST(FormEditor, DrawsValuesAndMarksTheCurrentField) {
  DosWorld dos;
  RunSetupEditor(dos, std::string("F:\\CD\\\r\nBOXINFO.TXT\r\n7\r\n"), "<Down><dump><Esc>");
  // After Esc every field is drawn unmarked in 0 on 7.
  EXPECT_EQ(ScreenText(5, 33, 30), Pad("F:\\CD\\", 30));
  EXPECT_EQ(ScreenText(6, 33, 42), Pad("BOXINFO.TXT", 42));
  EXPECT_EQ(ScreenText(7, 33, 3), "7  ");
  for (int row = 5; row <= 9; ++row) EXPECT_EQ(AttributeAt(row, 33), 0x70) << row;
  EXPECT_TRUE(TheScreen().cursorVisible);
}

TEST(FormEditor, CurrentFieldIsWhiteOnBlueAndTheCursorShapeFollowsIns) {
  DosWorld dos;
  TempDir dir;
  InitDriveMap(dos, nullptr);
  // The script ends inside the editor; the exit it throws leaves the screen as it was.
  UseScriptKeys("<Down>ab<Ins>");
  Form form = MakeSetupForm(dos, dir.Path() + "/");
  EXPECT_THROW(EditForm(form), ProgramExit);
  EXPECT_EQ(AttributeAt(6, 33), 0x1F);
  EXPECT_EQ(AttributeAt(6, 74), 0x1F);
  EXPECT_EQ(AttributeAt(5, 33), 0x70);
  EXPECT_EQ(ScreenText(6, 33, 3), "ab ");
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorColumn(), 35);
  EXPECT_EQ(TheScreen().cursorFirstLine, 0);
  EXPECT_EQ(TheScreen().cursorLastLine, 15);
}

TEST(FormEditor, StatusOfEscTabAndF10) {
  DosWorld dos;
  struct Case {
    const char* keys;
    int status;
  } cases[] = {{"<Esc>", kFormEscape}, {"<Tab>", kFormTabOrNotStored}, {"<F10>", kFormCommitted}};
  for (const auto& c : cases) EXPECT_EQ(RunSetupEditor(dos, std::nullopt, c.keys).status, c.status) << c.keys;
}

TEST(FormEditor, SetupF10WritesFiveLinesAsInTheTable) {
  DosWorld dos;
  struct Case {
    const char* name;
    std::optional<std::string> config;
    const char* keys;
    std::string written;
  } cases[] = {
      {"empty form", std::nullopt, "<F10>", "\\\r\n\r\n\r\n\r\n\r\n"},
      {"visited fields are padded", std::nullopt, "<Down><Down><F10>",
       "\\\r\n" + std::string(42, ' ') + "\r\n   \r\n\r\n\r\n"},
      {"a drive gets its backslash", std::nullopt, "F:<F10>", "F:\\\r\n\r\n\r\n\r\n\r\n"},
      {"blanks around a path are removed", std::nullopt, "  F:\\CD<F10>", "F:\\CD\\\r\n\r\n\r\n\r\n\r\n"},
      {"a final backslash keeps the padding", std::nullopt, "C:\\BBS\\<F10>",
       Pad("C:\\BBS\\", 30) + "\r\n\r\n\r\n\r\n\r\n"},
      {"a short file gives five lines", std::string("F:\\\r\nBOX.TXT\r\n"), "<F10>",
       Pad("F:\\", 30) + "\r\nBOX.TXT\r\n\r\n\r\n\r\n"},
      {"lines beyond the fields are dropped", std::string("A:\\\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"), "<F10>",
       Pad("A:\\", 30) + "\r\n2\r\n3\r\n4\r\n5\r\n"},
      {"a loaded path without backslash gets one", std::string("D:\r\n"), "<F10>",
       Pad("D:\\", 30) + "\r\n\r\n\r\n\r\n\r\n"},
  };
  for (const auto& c : cases) {
    FormRun run = RunSetupEditor(dos, c.config, c.keys);
    EXPECT_EQ(run.status, kFormCommitted) << c.name;
    EXPECT_EQ(run.configAfter, c.written) << c.name;
  }
}

TEST(FormEditor, ImportCommitWithoutSaveReturnsNotStored) {
  DosWorld dos;
  struct Case {
    bool atOnce;  // the commit without the form, as a description from the archive is stored
    std::string file;
    const char* keys;
    int status;
  } cases[] = {
      {false, "F:\\CD\\GAME.ZIP", "Hello<F10><Return>", kFormTabOrNotStored},
      {false, "   ", "<F10>", kFormCommitted},
      {true, "F:\\CD\\GAME.ZIP", "<Return>", kFormTabOrNotStored},
  };
  for (const auto& c : cases) {
    UseScriptKeys(c.keys);
    std::string file = c.file;
    Form form{
        .values = std::vector<std::string>(8),
        .fields = {{12, 19, 40}, {13, 19, 40}, {14, 19, 40}, {15, 19, 40}, {16, 19, 40}, {17, 19, 40}, {18, 19, 40}},
        .commit = [&](std::vector<std::string>& lines, int n) {
          return CommitImport(dos, file, "C:\\FILES\\", "C:\\FILES\\FILE.BBS", lines, n);
        }};
    const int status = c.atOnce ? form.commit(form.values, 7) : EditForm(form);
    EXPECT_EQ(status, c.status) << c.file;
    // Without the form nothing is drawn (row 18 lies below the save's notice box);
    // a save that fails keeps the typed lines.
    if (c.atOnce) {
      EXPECT_EQ(ScreenText(18, 19, 40), std::string(40, ' '));
    }
    if (c.keys[0] == 'H') {
      EXPECT_EQ(form.values[1].substr(0, 5), "Hello");
    }
  }
}
