// The lines of the commands name the true cause of what they refuse or what
// failed (the operation, the DOS path, the host path, the reason), and show what
// the board holds without letting a byte of it act on the terminal. Run as cron
// runs them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "dos/exit_status.h"
#include "support/cron_run.h"
#include "support/scratch_mount.h"
#include "support/test_board.h"
#include "tests/probo/board_files.h"
#include "tools/fixture/records.h"
#include "tools/fixture/run_tool.h"

namespace fs = std::filesystem;

namespace {

// Area 1 in C:\FILES\A1 with the list C:\PB\A1.BBS, area 2 on the drive F:.
void WriteBoard(const TestBoard& board, const std::string& list1 = "") {
  fs::create_directories(board.root / "FILES/A1");
  WriteAreaTable(board.pb + "/filecfg.pro",
                 {{"Eins", "C:\\PB\\A1.BBS", "C:\\FILES\\A1"}, {"CD", "C:\\PB\\CD.BBS", "F:\\CD"}});
  WriteFileBytes(board.pb + "/A1.BBS", list1);
  WriteFileBytes(board.pb + "/CD.BBS", "");
}

std::map<std::string, std::string> Environment(const TestBoard& board, const std::string& drives = "") {
  return {{"PB", board.pb}, {"ZEP", board.prog}, {"DAVAZAD_DRIVES", "C=" + board.root.Path() + drives}};
}

CronRun Cron(const TestBoard& board, const std::vector<std::string>& arguments,
             std::map<std::string, std::string> extra = {}, const std::vector<std::string>& wrapper = {}) {
  std::map<std::string, std::string> environment = Environment(board);
  for (auto& [name, value] : extra) environment[name] = value;
  return RunAsCron(arguments, environment, board.root.Path(), wrapper);
}

bool HasControlBytes(const std::string& text) {
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
  return false;
}

}  // namespace

// A list line that would set the terminal's title and clear its screen, and one
// behind a LF of its own: shown escaped, in the locale's character set.
TEST(Messages, BoardDataNeverReachesTheTerminalRaw) {
  TestBoard board;
  WriteBoard(board, "N.ZIP eins\r\n\x1b]0;TITEL\x07\x1b[2J.ZIP x\r\nklein.zip z\r\n");
  WriteFileBytes(board.root / "FILES/A1/N.ZIP", "x");
  WriteFileBytes(board.root / "FILES/A1/KLEIN.ZIP", "x");
  const std::string expected =
      "Area 1: ^[]0;TITEL^G^[[2J.ZIP steht in der Liste, fehlt aber im Verzeichnis\n"
      "Area 1: klein.zip hei\xc3\x9ft im Verzeichnis KLEIN.ZIP\n";
  CronRun run = Cron(board, {"check", "1", "--quiet"}, {{"LANG", "C.UTF-8"}});
  EXPECT_EQ(run.status, exit_status::kFindings);
  EXPECT_EQ(run.standardOutput, expected);
  // cron's environment has no LANG: ASCII, as the screen writes it.
  run = Cron(board, {"check", "1"});
  EXPECT_EQ(run.standardOutput,
            "Area 1: ^[]0;TITEL^G^[[2J.ZIP steht in der Liste, fehlt aber im Verzeichnis\n"
            "Area 1: klein.zip heisst im Verzeichnis KLEIN.ZIP\n"
            "1 Area geprueft, 2 Befunde\n");
  // An ESC in the path the environment names reaches standard error escaped too.
  run = Cron(board, {"check"}, {{"PB", "C:\\PB\x1b[2J"}, {"LANG", "C.UTF-8"}});
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_FALSE(HasControlBytes(run.standardError)) << run.standardError;
  EXPECT_EQ(run.standardError.rfind("davazad check: Kann die filecfg.pro nicht finden: C:\\PB^[[2J\\filecfg.pro (", 0),
            0u)
      << run.standardError;
}

// Names of the host's files are UTF-8 there and CP437 inside the program: each
// line shows them as the host has them, in the locale's character set, also one
// that CP437 cannot spell (listed by its alias) and one that is no UTF-8 at all.
TEST(Messages, HostNamesAreShownAsTheHostHasThem) {
  TestBoard board;
  WriteBoard(board, "_URO~1.ZIP das Original\r\nEURO.ZIP die Kopie\r\n");
  for (const char* name : {"\xc3\x9c"
                           "bersicht.txt",
                           "caf\xc3\xa9\xe2\x82\xac.txt", "\xe2\x98\xba.txt", "\xe4\xf6.txt"})
    WriteFileBytes(board.root / ("FILES/A1/" + std::string(name)), "");
  WriteFileBytes(board.root / "FILES/A1/\xe2\x82\xacuro.zip", "x");
  WriteFileBytes(board.root / "FILES/A1/EURO.ZIP", "x");
  struct Case {
    std::map<std::string, std::string> locale;
    std::string check, dupes;
  } cases[] = {
      {{{"LANG", "C.UTF-8"}},
       "Area 1: caf\xc3\xa9\xe2\x82\xac.txt liegt im Verzeichnis, steht aber nicht in der Liste\n"
       "Area 1: \xc3\x9c"
       "bersicht.txt liegt im Verzeichnis, steht aber nicht in der Liste\n"
       "Area 1: \xe2\x98\xba.txt liegt im Verzeichnis, steht aber nicht in der Liste\n"
       "Area 1: \xef\xbf\xbd\xef\xbf\xbd.txt liegt im Verzeichnis, steht aber nicht in der Liste\n",
       "  C:\\FILES\\A1\\EURO.ZIP  Area 1, Zeile 2: die Kopie\n"
       "  C:\\FILES\\A1\\\xe2\x82\xacuro.zip  Area 1, Zeile 1: das Original\n"},
      // cron's environment, without LANG: as the screen writes what ASCII lacks.
      {{},
       "Area 1: cafe?.txt liegt im Verzeichnis, steht aber nicht in der Liste\n"
       "Area 1: Uebersicht.txt liegt im Verzeichnis, steht aber nicht in der Liste\n"
       "Area 1: ?.txt liegt im Verzeichnis, steht aber nicht in der Liste\n"
       "Area 1: ??.txt liegt im Verzeichnis, steht aber nicht in der Liste\n",
       "  C:\\FILES\\A1\\EURO.ZIP  Area 1, Zeile 2: die Kopie\n"
       "  C:\\FILES\\A1\\?uro.zip  Area 1, Zeile 1: das Original\n"},
  };
  for (const Case& c : cases) {
    CronRun run = Cron(board, {"check", "1", "--quiet"}, c.locale);
    EXPECT_EQ(run.status, exit_status::kFindings) << run.standardError;
    EXPECT_EQ(run.standardOutput, c.check);
    run = Cron(board, {"dupes", "1", "--quiet"}, c.locale);
    EXPECT_EQ(run.status, exit_status::kFindings) << run.standardError;
    EXPECT_EQ(run.standardOutput, "Gleicher Inhalt, 1 Bytes, 2 Files:\n" + c.dupes);
  }
}

// A list that a Linux editor saved (LF alone) is named as such, not as one long
// line, its entries are still checked, and --fix-line-ends rewrites it with CR LF.
TEST(Messages, AListWithLinuxLineEndsIsNamedAndFixedWhenAsked) {
  TestBoard board;
  std::string lines;
  for (int i = 0; i < 300; ++i) lines += "F" + std::to_string(i) + ".ZIP Datei Nummer " + std::to_string(i) + "\n";
  WriteBoard(board, lines);
  for (int i = 0; i < 300; ++i) WriteFileBytes(board.root / ("FILES/A1/F" + std::to_string(i) + ".ZIP"), "x");
  CronRun run = Cron(board, {"check", "1"}, {{"LANG", "C.UTF-8"}});
  EXPECT_EQ(run.status, exit_status::kFindings);
  EXPECT_EQ(run.standardOutput,
            "Area 1: Dateiliste C:\\PB\\A1.BBS hat Linux-Zeilenenden (LF ohne CR): das Board liest sie als eine Zeile "
            "(--fix-line-ends schreibt CR LF)\n"
            "1 Area geprüft, 1 Befund\n");
  const struct stat before = [&] {
    struct stat st {};
    ::stat((board.pb + "/A1.BBS").c_str(), &st);
    return st;
  }();
  run = Cron(board, {"check", "1", "--fix-line-ends"}, {{"LANG", "C.UTF-8"}});
  EXPECT_EQ(run.status, exit_status::kDone) << run.standardError;
  EXPECT_EQ(run.standardOutput,
            "Area 1: Dateiliste C:\\PB\\A1.BBS hat Linux-Zeilenenden (LF ohne CR): das Board liest sie als eine Zeile "
            "(--fix-line-ends schreibt CR LF)\n"
            "Area 1: Dateiliste C:\\PB\\A1.BBS mit CR LF neu geschrieben\n1 Area geprüft, 0 Befunde\n");
  std::string crlf = lines;
  for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
  EXPECT_EQ(ReadFileBytes(board.pb + "/A1.BBS"), crlf);
  // A new version replaced the old one: a reader of the old one keeps it whole.
  struct stat after {};
  ::stat((board.pb + "/A1.BBS").c_str(), &after);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);

  // One line of a CR LF list ended by a LF alone: that line is named.
  WriteFileBytes(board.pb + "/A1.BBS", "F1.ZIP eins\r\nF2.ZIP zwei\nF3.ZIP drei\r\n");
  run = Cron(board, {"check", "1", "--quiet"}, {{"LANG", "C.UTF-8"}});
  EXPECT_NE(run.standardOutput.find("Area 1: Dateiliste C:\\PB\\A1.BBS: 1 Zeile endet mit LF ohne CR "
                                    "(Linux-Zeilenende), zuerst Zeile 2 (--fix-line-ends schreibt CR LF)\n"),
            std::string::npos)
      << run.standardOutput;
}

// What could not be read or written: the operation, the DOS path, the host path
// and the reason, in one line, and status 74.
TEST(Messages, AFailureNamesTheOperationBothPathsAndTheReason) {
  TestBoard board;
  WriteBoard(board, "x.zip eins\r\n");
  WriteFileBytes(board.root / "FILES/A1/X.ZIP", "x");
  const std::string table = board.pb + "/filecfg.pro", list = board.pb + "/A1.BBS";
  const std::vector<std::string> refused = {
      "strace", "-f", "-qq", "-o", "/dev/null", "-P", table, "-e", "inject=openat:error=EACCES"};
  for (const std::string command : {"check", "export"}) {
    const CronRun run = Cron(board, {command, "1"}, {{"LANG", "C.UTF-8"}}, refused);
    EXPECT_EQ(run.status, exit_status::kFailure) << command;
    EXPECT_EQ(run.standardError, "davazad " + command +
                                     ": Kann die filecfg.pro nicht lesen: Fehler 70 beim Öffnen von "
                                     "C:\\PB\\filecfg.pro (" +
                                     table + "): keine Zugriffsrechte\n");
  }
  // A list without write permission (for root too, as a read-only file on DOS).
  fs::permissions(list, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  CronRun run = Cron(board, {"check", "1", "--fix-case"}, {{"LANG", "C.UTF-8"}});
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_EQ(run.standardError,
            "davazad check: Area 1: Dateiliste kann nicht neu geschrieben werden: Fehler 70 beim "
            "Anlegen der neuen Fassung von C:\\PB\\A1.BBS (" +
                list + "): die Datei ist schreibgeschützt\n");
  EXPECT_EQ(ReadFileBytes(list), "x.zip eins\r\n");
  // A drive whose folder is missing is no drive "not ready".
  run = Cron(board, {"stats"},
             {{"PB", "F:\\PB"},
              {"LANG", "C.UTF-8"},
              {"DAVAZAD_DRIVES", "C=" + board.root.Path() + ";F=" + board.root / "CD-FEHLT"}});
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_NE(run.standardError.find(": der Ordner " + board.root / "CD-FEHLT" + " des Laufwerks F: ist nicht vorhanden"),
            std::string::npos)
      << run.standardError;
  EXPECT_NE(run.standardError.find("beim Durchsuchen von F:\\PB\\"), std::string::npos) << run.standardError;
}

// A full disk during a sort names the table, not only its hidden new version.
TEST(Messages, AFullDiskDuringASortNamesTheTable) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  ScratchMount disk(ScratchMount::kTmpfs, 300);
  ASSERT_TRUE(disk.Mounted());
  TestBoard board;
  const std::string pb = disk / "PB";
  fs::create_directory(pb);
  std::vector<TestArea> areas;
  for (int i = 0; i < 700; ++i) areas.push_back({"Area " + std::to_string(1000 - i), "C:\\PB\\A.BBS", "C:\\FILES"});
  WriteAreaTable(pb + "/filecfg.pro", areas);
  const std::string table = ReadFileBytes(pb + "/filecfg.pro");
  const CronRun run = RunAsCron({"sort", "files"},
                                {{"PB", "D:\\PB"},
                                 {"ZEP", board.prog},
                                 {"LANG", "C.UTF-8"},
                                 {"DAVAZAD_DRIVES", "C=" + board.root.Path() + ";D=" + disk.Path()}},
                                board.root.Path());
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_EQ(run.standardError.rfind("davazad: Fehler 61 beim Schreiben der neuen Fassung von D:\\PB\\filecfg.pro (" +
                                        pb + "/filecfg.pro): kein Platz mehr auf dem Datenträger (Zeile ",
                                    0),
            0u)
      << run.standardError;
  EXPECT_EQ(ReadFileBytes(pb + "/filecfg.pro"), table);
}

// Each file the import leaves out says why: not there, a folder, already in the
// area, no drive, an archiver that is not installed; the area's folder says
// whether it is missing or cannot be written.
TEST(Messages, TheImportNamesWhyAFileOrTheAreaIsRefused) {
  TestBoard board;
  WriteBoard(board);
  TempDir carrier;
  WriteFileBytes(carrier / "DA.TXT", "da");
  WriteFileBytes(board.root / "FILES/A1/DA.TXT", "da");
  fs::create_directory(carrier / "ORDNER.ZIP");
  {
    TempDir stage;
    WriteFileBytes(stage / "FILE_ID.DIZ", "Spiel\r\n");
    ASSERT_EQ(fixture::RunTool({"zip", "-q", carrier / "SPIEL.ZIP", stage / "FILE_ID.DIZ"}).status, 0);
  }
  // A PATH with every program of /usr/bin but unzip.
  TempDir bin;
  for (const auto& entry : fs::directory_iterator("/usr/bin"))
    if (entry.path().filename() != "unzip") fs::create_symlink(entry.path(), bin / entry.path().filename().string());
  const std::map<std::string, std::string> noUnzip = {
      {"LANG", "C.UTF-8"},
      {"PATH", bin.Path()},
      {"DAVAZAD_DRIVES", "C=" + board.root.Path() + ";D=" + carrier.Path() + ";F=" + board.root / "CD-FEHLT"}};
  CronRun run = Cron(board,
                     {"import", "1", carrier / "FEHLT.ZIP", carrier / "ORDNER.ZIP", carrier / "DA.TXT",
                      "/anderswo/X.ZIP", carrier / "SPIEL.ZIP"},
                     noUnzip);
  EXPECT_EQ(run.status, exit_status::kFindings) << run.standardError;
  EXPECT_EQ(run.standardOutput,
            carrier / "FEHLT.ZIP" + ": nicht gefunden: D:\\FEHLT.ZIP (" + carrier / "FEHLT.ZIP" + ") gibt es nicht\n" +
                carrier / "ORDNER.ZIP" + ": ist ein Verzeichnis, keine Datei; nicht importiert\n" + carrier / "DA.TXT" +
                ": befindet sich bereits in C:\\FILES\\A1\\; übersprungen\n"
                "/anderswo/X.ZIP: liegt auf keinem Laufwerk von DAVAZAD_DRIVES\n" +
                carrier / "SPIEL.ZIP" +
                ": keine Beschreibung, denn unzip (Debian-Paket unzip) fehlt (--description TEXT gibt eine); "
                "nicht importiert\n");
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(ReadFileBytes(board.pb + "/A1.BBS"), "");

  run = Cron(board, {"import", "2", carrier / "DA.TXT"}, noUnzip);
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_EQ(run.standardError, "davazad import: Area 2: Download-Verzeichnis F:\\CD: der Ordner " +
                                   board.root / "CD-FEHLT" + " des Laufwerks F: ist nicht vorhanden\n");
  fs::remove_all(board.root / "FILES/A1");
  run = Cron(board, {"import", "1", carrier / "DA.TXT"}, {{"LANG", "C.UTF-8"}});
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_EQ(run.standardError, "davazad import: Area 1: Download-Verzeichnis C:\\FILES\\A1\\ (" +
                                   board.root / "FILES/A1/" + ") gibt es nicht\n");
  if (::geteuid() != 0) return;
  fs::create_directories(board.root / "FILES/A1");
  ReadOnlyBind readOnly(board.root / "FILES/A1");
  ASSERT_TRUE(readOnly.ReadOnly());
  run = Cron(board, {"import", "1", carrier / "DA.TXT"}, {{"LANG", "C.UTF-8"}});
  EXPECT_EQ(run.status, exit_status::kFailure);
  EXPECT_EQ(run.standardError.rfind("davazad import: Area 1: in das Download-Verzeichnis kann nichts kopiert werden: "
                                    "Fehler ",
                                    0),
            0u)
      << run.standardError;
  EXPECT_NE(
      run.standardError.find("C:\\FILES\\A1\\ (" + board.root / "FILES/A1/" + "): der Ordner ist schreibgeschützt"),
      std::string::npos)
      << run.standardError;
}

// The help of the program and of every command is German, as its other lines
// are, and in the locale's character set: under cron (no LANG) "für" is "fuer".
TEST(Messages, TheHelpIsGermanInTheLocalesCharacterSet) {
  TestBoard board;
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"},
                                                    {"check", "--help"},
                                                    {"import", "--help"},
                                                    {"export", "--help"},
                                                    {"stats", "--help"},
                                                    {"sort", "--help"},
                                                    {"list", "--help"},
                                                    {"dupes", "--help"},
                                                    {"html", "--help"},
                                                    {"move", "--help"},
                                                    {"delete", "--help"},
                                                    {"prune", "--help"}}) {
    const CronRun run = Cron(board, arguments);
    EXPECT_EQ(run.status, exit_status::kDone) << arguments[0];
    const std::string expected = arguments.size() == 1 ? "Aufruf: davazad [" : "Aufruf: davazad " + arguments[0];
    EXPECT_EQ(run.standardOutput.rfind(expected, 0), 0u) << run.standardOutput;
    EXPECT_NE(run.standardOutput.find("\nExit-Status:\n  0   erledigt\n"), std::string::npos) << run.standardOutput;
    for (const char* english : {"Usage", " the ", " files ", "Exit status"})
      EXPECT_EQ(run.standardOutput.find(english), std::string::npos) << english << " in " << run.standardOutput;
    EXPECT_TRUE(std::all_of(run.standardOutput.begin(), run.standardOutput.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x80;
    })) << run.standardOutput;
  }
}
