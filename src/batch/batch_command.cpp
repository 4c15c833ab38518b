#include "batch/batch_command.h"

#include <exception>
#include <cstdio>
#include <utility>

#include "batch/batch_commands.h"
#include "batch/nearest_word.h"
#include "frame/board_lock.h"
#include "frame/board_setup.h"
#include "frame/settings.h"
#include "terminal/console.h"
#include "dos/dos_work.h"
#include "dos/dos_world.h"
#include "dos/dos_text.h"
#include "dos/environment_entries.h"
#include "dos/failure.h"
#include "probo/operation_journal.h"
#include "terminal/script_console.h"

namespace {

struct BatchCommandEntry {
  const char* name;
  const char* help;
  std::vector<std::string> flags;   // options without a value
  std::vector<std::string> valued;  // options followed by a value
  int (*run)(DosWorld&, const BatchArguments&, const BatchOutput&);
};

const char* kCommonHelp =
    "\n"
    "  --board NAME  the board of the profile NAME.conf (else PB=, ZEP=, DAVAZAD_DRIVES)\n"
    "  --quiet       only findings and errors\n"
    "  --help        this text\n"
    "\n";

const std::vector<BatchCommandEntry>& Commands() {
  static const std::vector<BatchCommandEntry> kCommands = {
      {"check",
       "Usage: davazad check [--fix-case] [--fix-line-ends] [AREA...]\n"
       "Compares the file list of every area (or of the areas named) with its download folder:\n"
       "listed files that are missing, files that no list line names, names that differ only\n"
       "in case, lines longer than 160 characters, Linux line ends (LF without CR), missing\n"
       "lists and folders, paths that cannot be used.\n"
       "  --fix-case       give list entries the spelling of the file on disk\n"
       "  --fix-line-ends  rewrite a list with Linux line ends with CR LF\n",
       {"--fix-case", "--fix-line-ends"}, {}, RunCheck},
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
       "  --json             as one JSON object (docs/stats.schema.json)\n",
       {"--json"}, {"--date"}, RunStats},
      {"sort",
       "Usage: davazad sort files|messages [--utility]\n"
       "Sorts the file areas (filecfg.pro, backup filecfg.sik) or the message areas\n"
       "(msgareas.pb, backup msgareas.sik) and prints the new order.\n"
       "  --utility     then run the area utility (PBUTIL FI)\n",
       {"--utility"}, {}, RunSort},
      {"list",
       "Usage: davazad list [--json | --names] [AREA...]\n"
       "Without areas: every area with its number, group, file count, bytes and the date\n"
       "of its newest file. With areas: the files of those areas, each with its size, date\n"
       "and first description line (\"fehlt\" for a listed file the folder lacks).\n"
       "  --json        as one JSON object (docs/list.schema.json)\n"
       "  --names       only the number and name of each area (a tab between), read from\n"
       "                the area table alone\n",
       {"--json", "--names"}, {}, RunList},
      {"dupes",
       "Usage: davazad dupes [--json] [AREA...]\n"
       "Listed files of the board (or of the areas named) that hold the same bytes in more\n"
       "than one place, grouped, each with its areas and list lines; then files of the same\n"
       "name with different contents. Sizes are compared first, then hashes of the contents,\n"
       "then the bytes themselves. Empty files are no duplicates.\n"
       "  --json        as one JSON object (docs/dupes.schema.json)\n",
       {"--json"}, {}, RunDupes},
      {"html",
       "Usage: davazad html OUTDIR\n"
       "Writes the web pages of the file areas: index.html with every area's name, file\n"
       "count, bytes and newest date, and a page per area (area-0001.html, ...) with each\n"
       "file's name, size, date and description lines, the CP437 glyphs as on the screen.\n"
       "OUTDIR is a symbolic link to the set of pages in use, in the folder OUTDIR.pages\n"
       "beside it: a new set is written there and the link replaced in one step, so a web\n"
       "server always serves a whole set. Pages that come out as before are not written again.\n",
       {}, {}, RunHtml},
      {"move",
       "Usage: davazad move [--dry-run] FROM TO FILE...\n"
       "Moves the files (names or DOS wildcards such as *.ZIP or GAME?.ARJ) of area FROM\n"
       "into area TO, each with its description lines, as the editor's move pass does: the\n"
       "file keeps its date, its lines go to the end of the target's list, and a file that\n"
       "the target folder has already stays where it is.\n"
       "  --dry-run     say what would happen and change nothing\n",
       {"--dry-run"}, {}, RunMove},
      {"delete",
       "Usage: davazad delete [--dry-run] AREA FILE...\n"
       "Deletes the files (names or DOS wildcards) of the area and their description lines,\n"
       "as the editor's delete pass does. A listed file that is gone already loses its lines;\n"
       "one that cannot be deleted keeps them.\n"
       "  --dry-run     say what would happen and change nothing\n",
       {"--dry-run"}, {}, RunDelete},
      {"prune",
       "Usage: davazad prune [--dry-run] AREA... --older-than DAYS [--to AREA]\n"
       "Deletes the listed files of the areas whose date is more than DAYS days ago, with\n"
       "their description lines, or moves them into the area of --to (which must not be\n"
       "one of them), as the editor's passes do.\n"
       "  --older-than DAYS  the age in days\n"
       "  --to AREA          move into this area instead of deleting\n"
       "  --dry-run          say what would happen and change nothing\n",
       {"--dry-run"}, {"--older-than", "--to"}, RunPrune},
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
      std::vector<std::string> known = {"--board", "--quiet", "--help"};
      known.insert(known.end(), entry.flags.begin(), entry.flags.end());
      known.insert(known.end(), entry.valued.begin(), entry.valued.end());
      return "unbekannte Option " + word + DidYouMean(word, known);
    }
  }
  return std::nullopt;
}

// The end of a command on the failure path, with the line it ends with.
struct BatchFailure : ProgramExit {
  std::string line;
};

// In place of the error window: one line, printed where the run ends (after the
// lines of the work done and with a progress line taken away), and the failure status.
[[noreturn]] void ReportBatchFailure(DosWorld& dos, int number, int location) {
  throw BatchFailure{{exit_status::kFailure},
                     "davazad: " + FailureDetailText(number, LastFailureDetail(dos)) + " (Zeile " +
                         std::to_string(location) + "); abgebrochen"};
}

bool BoardNamed() {
  for (const std::string& entry : EnvironmentEntries())
    if (UpperAscii(entry.substr(0, 3)) == "PB=") return true;
  return false;
}

// The command on the locked board; ProgramExit from the failure path gives its status.
int RunLocked(DosWorld& dos, const BatchCommandEntry& entry, BatchArguments& arguments, const BatchOutput& out) {
  try {
    std::string line;
    const BoardLock lock = LockBoard(dos, line);
    // Quiet runs (cron's) leave a busy board to the status: it is no error.
    if (lock == BoardLock::kBusy && !out.quiet) out.Say(line);
    if (lock == BoardLock::kBusy) return exit_status::kBusy;
    if (lock == BoardLock::kFailed) {
      out.Say(line);
      return exit_status::kFailure;
    }
    arguments.settings = Settings{};
    ReadSettings(dos, arguments.settings);
    out.StartProgress();
    const int status = entry.run(dos, arguments, out);
    out.EndProgress();
    return status;
  } catch (const BatchFailure& failure) {
    out.Say(failure.line);
    return failure.status;
  } catch (const ProgramExit& exit) {
    out.EndProgress();
    // The failure path ends here, and so would a wait for a key that no one can press.
    return exit.status;
  } catch (const std::exception& problem) {
    out.Error(entry.name, problem.what());
    return exit_status::kFailure;
  }
}

}  // namespace

const char* const kExitStatusHelp =
    "Exit status:\n"
    "  0   done\n"
    "  1   findings: check found something, import skipped a file (each on standard output)\n"
    "  2   bad usage: unknown command or option, bad argument, board profile or environment\n"
    "  3   the key script of --keys was used up\n"
    "  74  failure: something could not be read (a file cut short meanwhile among them),\n"
    "      written or run (one line on standard error)\n"
    "  75  the board is busy: another run holds its lock (or changed a table being sorted);\n"
    "      nothing was done, try again later (a quiet run says nothing)\n";

bool IsBatchCommand(const std::string& word) { return FindCommand(word) != nullptr; }

std::vector<std::string> BatchCommandNames() {
  std::vector<std::string> names;
  for (const BatchCommandEntry& entry : Commands()) names.push_back(entry.name);
  return names;
}

int RunBatchCommand(DosWorld& dos, const std::vector<std::string>& words, std::string boardName) {
  const BatchCommandEntry* entry = FindCommand(words.at(0));
  BatchArguments arguments;
  BatchOutput out;
  bool help = false;
  if (auto problem = ParseArguments(*entry, words, arguments, boardName, out.quiet, help)) {
    out.Error(entry->name, *problem + " (Hilfe: davazad " + entry->name + " --help)");
    return exit_status::kUsage;
  }
  if (help) {
    std::fputs(entry->help, stdout);
    std::fputs(kCommonHelp, stdout);
    std::fputs(kExitStatusHelp, stdout);
    return exit_status::kDone;
  }
  if (auto problem = SetUpBoard(dos, boardName)) {
    out.Error(entry->name, *problem);
    return exit_status::kUsage;
  }
  if (!BoardNamed()) {
    out.Error(entry->name, "kein Board: PB= ist nicht gesetzt (oder --board NAME angeben)");
    return exit_status::kUsage;
  }
  // The features draw on a screen that no one sees; nothing waits for a key.
  InstallConsole(MakeScriptConsole({}, "/dev/null"));
  FailureHandler saved = std::exchange(
      dos.failure.handler, [&dos](int number, int location) { ReportBatchFailure(dos, number, location); });
  const int status = RunLocked(dos, *entry, arguments, out);
  dos.failure.handler = std::move(saved);
  TheConsole().Finish(status);
  // What a failure left under way is finished or undone now, as the next start
  // would; the work folder goes first, the journal names it until it is gone.
  RemoveWorkFolder(dos);
  const std::vector<std::string> left = ClearUpThisRun(dos);
  for (const std::string& problem : left) out.Error(entry->name, "bleibt für den nächsten Start: " + problem);
  return left.empty() ? status : exit_status::Worse(status, exit_status::kFailure);
}
