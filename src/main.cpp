// davazad: command line, console set-up, and the one place where the program ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "batch/batch_command.h"
#include "batch/nearest_word.h"
#include "command/command.h"
#include "dos/build_info.h"
#include "dos/bus_error.h"
#include "dos/dos_work.h"
#include "dos/dos_world.h"
#include "dos/exit_status.h"
#include "dos/locale_text.h"
#include "frame/board_lock.h"
#include "frame/board_setup.h"
#include "frame/error_log.h"
#include "frame/key_test.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "probo/operation_journal.h"
#include "terminal/cell_screen.h"
#include "terminal/console.h"
#include "terminal/key_script.h"
#include "terminal/printed_line.h"
#include "terminal/script_console.h"
#include "terminal/terminal_console.h"

namespace {

const char* kUsage =
    "Aufruf: davazad [--board NAME] [--keys DATEI [--dump DATEI]] [--keytest] [STATI]\n"
    "        davazad [--board NAME] BEFEHL [OPTIONEN] [ARGUMENTE]\n"
    "Pflegt die File- und Message-Areas einer Probo-Mailbox.\n"
    "\n"
    "  --board NAME  das Board des Profils NAME.conf in ~/.config/davazad oder /etc/davazad\n"
    "  --keys DATEI  ohne Terminal arbeiten: die Tasten aus DATEI\n"
    "  --dump DATEI  Abzüge des Bildschirms an DATEI anhängen (sonst die Standardausgabe)\n"
    "  --keytest     den DOS-Wert jeder gedrückten Taste zeigen; zweimal Esc beendet\n"
    "  --quiet       vor einem Befehl: nur Befunde und Fehler\n"
    "  --help        dieser Text\n"
    "  --version     die Version\n"
    "\n"
    "Befehle ohne Bildschirm, für cron und Skripte (davazad BEFEHL --help):\n"
    "  check         die Dateilisten mit ihren Download-Verzeichnissen vergleichen\n"
    "  import        Files in eine Area importieren\n"
    "  export        die Export-Dateien der Areas schreiben\n"
    "  stats         die Statistik des Tages als Text oder JSON\n"
    "  sort          die File- oder die Message-Areas sortieren\n"
    "  list          die Areas oder die Files von Areas, mit Größen und Daten\n"
    "  dupes         Files mit gleichem Inhalt an mehr als einem Platz\n"
    "  html          Webseiten der File-Areas\n"
    "  move          Files mit ihren Beschreibungen in eine andere Area verschieben\n"
    "  delete        Files mit ihren Beschreibungen löschen\n"
    "  prune         die Files löschen oder verschieben, die älter als einige Tage sind\n"
    "\n"
    "Umgebung: PB= (Probo-Systemverzeichnis), ZEP= (Programmverzeichnis),\n"
    "DAVAZAD_DRIVES (Laufwerke, z.B. C=/srv/bbs;F=/media/cdrom), ESCDELAY, NO_COLOR,\n"
    "DAVAZAD_DOSRUN (startet DOS-Programme).\n"
    "\n";

// One line on standard error. The program writes through stdio only: the C++
// streams would set up their locale machinery at every start.
// Its lines name paths and settings as they are: they are printed as the terminal
// can take them (PrintedLine).
void Say(const std::string& line) { PrintLine(stderr, line, LocaleCharset()); }

// One German line for a command line the program does not take.
int Usage(const std::string& problem) {
  Say("davazad: " + problem + " (Hilfe: davazad --help)");
  return exit_status::kUsage;
}

// The options taken before a command or for the full-screen program.
const std::vector<std::string> kOptionNames = {"--board", "--keys", "--dump",   "--keytest",
                                               "--quiet", "--help", "--version"};

// The full-screen program takes only STATI as its command line; any other word
// is a command, and one the program does not know is refused with the nearest
// that it does, so that a mistyped command never starts the screen.
int UnknownCommandLine(const std::vector<std::string>& words) {
  if (IsStatisticsCommandLine(words[0]))
    return Usage("nach " + words[0] + " ist nichts weiter erlaubt, nicht " + words[1]);
  std::vector<std::string> known = BatchCommandNames();
  known.push_back("STATI");
  return Usage(words[0] + " ist kein Befehl" + DidYouMean(words[0], known));
}

// The whole of a file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  // Read straight into the block: a stream buffer would cost a status of the file first.
  std::setvbuf(in, nullptr, _IONBF, 0);
  char block[8192];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, got);
  const bool read = !std::ferror(in);
  std::fclose(in);
  return read;
}

struct Options {
  std::string keysPath;
  std::string dumpPath;
  bool keyTest = false;
  bool headless = false;
  std::string commandLine;                  // the other arguments, one blank between them
  std::string boardName;                    // --board NAME
  bool quiet = false;                       // --quiet before a command
  std::vector<std::string> batchArguments;  // a batch command and what follows it
};

// Reads the arguments; the exit status when the program ends here (help, version,
// a bad option).
std::optional<int> ReadOptions(int argc, char** argv, Options& options) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (rest.empty() && IsBatchCommand(arg)) {
      options.batchArguments.assign(argv + i, argv + argc);
      if (options.quiet) options.batchArguments.insert(options.batchArguments.begin() + 1, "--quiet");
      break;
    } else if (arg == "--help" || arg == "-h") {
      PrintLines(stdout, std::string(kUsage) + kExitStatusHelp, LocaleCharset());
      return exit_status::kDone;
    } else if (arg == "--version" || arg == "-V") {
      std::fputs("davazad " DAVAZAD_VERSION "\n", stdout);
      return exit_status::kDone;
    } else if (arg == "--keys" || arg == "--dump") {
      if (i + 1 >= argc) return Usage(arg + " braucht einen Dateinamen");
      (arg == "--keys" ? options.keysPath : options.dumpPath) = argv[++i];
      if (arg == "--keys") options.headless = true;
    } else if (arg == "--board") {
      if (i + 1 >= argc) return Usage(arg + " braucht einen Board-Namen");
      options.boardName = argv[++i];
    } else if (arg == "--keytest") {
      options.keyTest = true;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unbekannte Option " + arg + DidYouMean(arg, kOptionNames));
    } else {
      rest.push_back(arg);
    }
  }
  for (const auto& word : rest) options.commandLine += (options.commandLine.empty() ? "" : " ") + word;
  if (!rest.empty() && !IsStatisticsCommandLine(options.commandLine)) return UnknownCommandLine(rest);
  if (options.quiet && options.batchArguments.empty())
    return Usage("--quiet gilt nur für einen Befehl wie check oder import");
  return std::nullopt;
}

// What the process holds for the program: its DOS world (drives, working place,
// work folder, journal, failure marker) and its error log, made once and passed down.
struct Program {
  DosWorld dos;
  ErrorLog log;
};

// What the run left under way (a failure can end it in the middle of a move) is
// finished or undone, as the next start would, and its own files removed.
// The work folder goes first: the journal names it until it is gone.
void ClearUpTheRun(DosWorld& dos) {
  RemoveWorkFolder(dos);
  for (const std::string& problem : ClearUpThisRun(dos)) Say("davazad: bleibt für den nächsten Start: " + problem);
}

// The end of every run: the console given back (a last dump, headless), the
// message of a failure path that could not write its log, the run cleared up.
void FinishRun(Program& program, int status) {
  TheConsole().Finish(status);
  if (!program.log.exitMessage.empty()) Say(program.log.exitMessage);
  ClearUpTheRun(program.dos);
}

// A key script used up at a wait for a key ends the run right there, as a quit
// ends it after unwinding: nothing a wait for a key leaves on the stack holds work
// beyond the run's own files, which FinishRun removes, and unwinding a dozen
// frames would cost a tenth of a headless start.
[[noreturn]] void EndWithTheScript(Program& program) {
  FinishRun(program, exit_status::kScriptUsedUp);
  std::exit(exit_status::kScriptUsedUp);
}

// The headless console with the keys of the script; false after the message.
bool InstallScriptConsole(const Options& options, Program& program) {
  std::string text;
  if (!ReadWholeFile(options.keysPath, text)) {
    Say("davazad: kann die Tastenfolge " + options.keysPath + " nicht lesen");
    return false;
  }
  auto parsed = ParseKeyScript(text);
  if (auto* error = std::get_if<ScriptError>(&parsed)) {
    Say("davazad: " + options.keysPath + ": " + error->message);
    return false;
  }
  InstallConsole(MakeScriptConsole(std::get<std::vector<ScriptStep>>(std::move(parsed)), options.dumpPath,
                                   [&program] { EndWithTheScript(program); }));
  return true;
}

// A run without a key script needs a terminal; false after the message.
bool StandardStreamsAreTerminal() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return true;
  Say("davazad: Standardeingabe und -ausgabe müssen ein Terminal sein (sonst --keys DATEI)");
  return false;
}

// The terminal console; false after the message.
bool InstallTerminalConsole() {
  TerminalOptions options;
  const char* noColor = std::getenv("NO_COLOR");
  options.monochrome = noColor && *noColor;
  std::string error;
  auto console = MakeTerminalConsole(options, error);
  if (!console) {
    Say("davazad: " + error);
    return false;
  }
  InstallConsole(std::move(console));
  return true;
}

// Runs the program or the key test and gives the console back; the exit status.
int RunAndFinish(const Options& options, Program& program) {
  int status = exit_status::kDone;
  try {
    if (options.keyTest) {
      RunKeyTest();
    } else {
      RunProgram(program.dos, program.log, options.commandLine);
    }
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const std::exception& problem) {
    // Whatever escapes, the terminal is given back before the message shows.
    TheConsole().Finish(exit_status::kFailure);
    Say(std::string("davazad: ") + problem.what());
    ClearUpTheRun(program.dos);
    return exit_status::kFailure;
  }
  FinishRun(program, status);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::optional<int> status = ReadOptions(argc, argv, options)) return *status;

  // Files are mapped into memory for record work; one cut short meanwhile by
  // another program must end the program with the terminal given back.
  CatchBusErrors();

  Program program;
  if (!options.batchArguments.empty()) return RunBatchCommand(program.dos, options.batchArguments, options.boardName);
  if (auto error = SetUpBoard(program.dos, options.boardName)) {
    Say("davazad: " + *error);
    return exit_status::kUsage;
  }
  if (!options.headless && !StandardStreamsAreTerminal()) return exit_status::kUsage;
  // The lock is taken before the terminal starts, so that its one line is seen.
  if (std::string line; !options.keyTest) {
    const BoardLock lock = LockBoard(program.dos, line);
    if (lock != BoardLock::kHeld) {
      Say(line);
      return lock == BoardLock::kBusy ? exit_status::kBusy : exit_status::kFailure;
    }
  }
  // Said before the screen opens, so the line is still in the terminal after the
  // end; without the folder the imports only fall back to typed descriptions.
  if (!options.keyTest) {
    const std::string notice = MissingToolFolderNotice();
    if (!notice.empty()) Say(notice);
  }
  if (!(options.headless ? InstallScriptConsole(options, program) : InstallTerminalConsole()))
    return exit_status::kUsage;
  return RunAndFinish(options, program);
}
