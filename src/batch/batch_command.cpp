#include "batch/batch_command.h"

#include <exception>
#include <cstdio>

#include "batch/batch_commands.h"
#include "frame/board_lock.h"
#include "frame/board_setup.h"
#include "frame/settings.h"
#include "terminal/console.h"
#include "dos/dos_fs.h"
#include "dos/dos_text.h"
#include "dos/environment_entries.h"
#include "dos/failure.h"
#include "probo/operation_journal.h"
#include "terminal/script_console.h"
#include "state/program_state.h"
#include "state/today_text.h"

namespace {

struct BatchCommandEntry {
  const char* name;
  const char* help;
  std::vector<std::string> flags;   // options without a value
  std::vector<std::string> valued;  // options followed by a value
  int (*run)(const BatchArguments&, const BatchOutput&);
};

const char* kCommonHelp =
    "\n"
    "  --board NAME  the board of the profile NAME.conf (else PB=, ZEP=, DAVAZAD_DRIVES)\n"
    "  --quiet       only findings and errors\n"
    "  --help        this text\n"
    "Exit status: 0 done, 1 findings or the work refused or failed, 2 bad usage.\n";

const std::vector<BatchCommandEntry>& Commands() {
  static const std::vector<BatchCommandEntry> kCommands = {
      {"check",
       "Usage: davazad check [--fix-case] [AREA...]\n"
       "Compares the file list of every area (or of the areas named) with its download folder:\n"
       "listed files that are missing, files that no list line names, names that differ only\n"
       "in case, lines longer than 160 characters, missing lists and folders, paths on no drive.\n"
       "  --fix-case    give list entries the spelling of the file on disk\n",
       {"--fix-case"}, {}, RunCheck},
      {"import",
       "Usage: davazad import [--move] [--description TEXT] AREA FILE...\n"
       "Imports the files into the area: copied with their date, listed with the description\n"
       "of the archive (FILE_ID.DIZ, DESC.SDI); the box-info file is packed in when it is set.\n"
       "A file already in the area is skipped. A file without a description is refused\n"
       "unless --description gives one.\n"
       "  --description TEXT  the description of files whose archive has none\n"
       "  --move              delete each source once its copy and list entry are complete\n",
       {"--move"}, {"--description"}, RunImport},
      {"export",
       "Usage: davazad export AREA...\n"
       "Writes pb-file.dir, pb-bbs.dir and Filebbs.dat in the program directory for the areas.\n",
       {}, {}, RunExport},
      {"stats",
       "Usage: davazad stats [--date DD.MM.YYYY] [--json]\n"
       "The figures of the day (callers, time in use and its share, charges) and the day log.\n"
       "  --date DD.MM.YYYY  another day than today\n"
       "  --json             as one JSON object\n",
       {"--json"}, {"--date"}, RunStats},
      {"sort",
       "Usage: davazad sort files|messages [--utility]\n"
       "Sorts the file areas (filecfg.pro, backup filecfg.sik) or the message areas\n"
       "(msgareas.pb, backup msgareas.sik) and prints the new order.\n"
       "  --utility     then run the area utility (PBUTIL FI)\n",
       {"--utility"}, {}, RunSort},
  };
  return kCommands;
}

const BatchCommandEntry* FindCommand(const std::string& name) {
  for (const BatchCommandEntry& entry : Commands())
    if (name == entry.name) return &entry;
  return nullptr;
}

bool Listed(const std::vector<std::string>& list, const std::string& word) {
  for (const std::string& item : list)
    if (item == word) return true;
  return false;
}

// The options and words after the command; the line that says what is wrong.
std::optional<std::string> ParseArguments(const BatchCommandEntry& entry, const std::vector<std::string>& words,
                                          BatchArguments& parsed, std::string& boardName, bool& quiet,
                                          bool& help) {
  parsed.command = entry.name;
  bool onlyWords = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (onlyWords || word.rfind("--", 0) != 0 || word == "-") {
      parsed.words.push_back(word);
    } else if (word == "--") {
      onlyWords = true;
    } else if (word == "--help" || word == "-h") {
      help = true;
    } else if (word == "--quiet") {
      quiet = true;
    } else if (Listed(entry.flags, word)) {
      parsed.options[word] = "";
    } else if (word == "--board" || Listed(entry.valued, word)) {
      if (i + 1 >= words.size()) return word + " braucht einen Wert";
      (word == "--board" ? boardName : parsed.options[word]) = words[++i];
    } else {
      return "unbekannte Option " + word;
    }
  }
  return std::nullopt;
}

// In place of the error window: one line, and the run ends with status 1.
[[noreturn]] void ReportBatchFailure(int number, int location) {
  std::fflush(stdout);
  std::fprintf(stderr, "davazad: %s (Zeile %d); abgebrochen\n", FailureDetailText(number, LastFailureDetail()).c_str(),
               location);
  throw ProgramExit{1};
}

bool BoardNamed() {
  for (const std::string& entry : EnvironmentEntries())
    if (UpperAscii(entry.substr(0, 3)) == "PB=") return true;
  return false;
}

// The command on the locked board; ProgramExit from the failure path gives its status.
int RunLocked(const BatchCommandEntry& entry, const BatchArguments& arguments, const BatchOutput& out) {
  try {
    if (!LockBoard()) return kBatchFindings;
    State = ProgramState{};
    BuildTodayText();
    ReadEnvironment();
    LoadSettings();
    return entry.run(arguments, out);
  } catch (const ProgramExit& exit) {
    // A wait for a key that no one can press also ends here.
    return exit.status == 0 ? kBatchDone : kBatchFindings;
  } catch (const std::exception& problem) {
    out.Error(entry.name, problem.what());
    return kBatchFindings;
  }
}

}  // namespace

bool IsBatchCommand(const std::string& word) { return FindCommand(word) != nullptr; }

int RunBatchCommand(const std::vector<std::string>& words, std::string boardName) {
  const BatchCommandEntry* entry = FindCommand(words.at(0));
  BatchArguments arguments;
  BatchOutput out;
  bool help = false;
  if (auto problem = ParseArguments(*entry, words, arguments, boardName, out.quiet, help)) {
    out.Error(entry->name, *problem + " (Hilfe: davazad " + entry->name + " --help)");
    return kBatchUsage;
  }
  if (help) {
    std::fputs(entry->help, stdout);
    std::fputs(kCommonHelp, stdout);
    return kBatchDone;
  }
  if (auto problem = SetUpBoard(boardName)) {
    out.Error(entry->name, *problem);
    return kBatchUsage;
  }
  if (!BoardNamed()) {
    out.Error(entry->name, "kein Board: PB= ist nicht gesetzt (oder --board NAME angeben)");
    return kBatchUsage;
  }
  // The features draw on a screen that no one sees; nothing waits for a key.
  InstallConsole(MakeScriptConsole({}, "/dev/null"));
  const FailureState savedFailure = SaveFailureState();
  SetFailureHandler(ReportBatchFailure);
  const int status = RunLocked(*entry, arguments, out);
  RestoreFailureState(savedFailure);
  TheConsole().Finish(status);
  // What a failure left under way is finished or undone now, as the next start
  // would; the work folder goes first, the journal names it until it is gone.
  RemoveWorkFolder();
  const std::vector<std::string> left = ClearUpThisRun();
  for (const std::string& problem : left) out.Error(entry->name, "bleibt für den nächsten Start: " + problem);
  return left.empty() ? status : kBatchFindings;
}
