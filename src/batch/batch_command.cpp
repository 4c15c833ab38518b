#include "batch/batch_command.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "batch/batch_commands.h"
#include "batch/nearest_word.h"
#include "dos/dos_text.h"
#include "dos/dos_work.h"
#include "dos/dos_world.h"
#include "dos/environment_entries.h"
#include "dos/failure.h"
#include "frame/board_lock.h"
#include "frame/board_setup.h"
#include "frame/settings.h"
#include "probo/operation_journal.h"
#include "terminal/console.h"
#include "terminal/printed_line.h"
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
    "  --board NAME  das Board des Profils NAME.conf (sonst PB=, ZEP=, DAVAZAD_DRIVES)\n"
    "  --quiet       nur Befunde und Fehler\n"
    "  --help        dieser Text\n"
    "\n";

const std::vector<BatchCommandEntry>& Commands() {
  static const std::vector<BatchCommandEntry> kCommands = {
      {"check",
       "Aufruf: davazad check [--fix-case] [--fix-line-ends] [AREA...]\n"
       "Vergleicht die Dateiliste jeder Area (oder der genannten) mit ihrem Download-Verzeichnis:\n"
       "gelistete Files, die fehlen, Files, die keine Zeile der Liste nennt, Namen, die sich nur\n"
       "in Groß- und Kleinschreibung unterscheiden, Zeilen über 160 Zeichen, Linux-Zeilenenden\n"
       "(LF ohne CR), fehlende Listen und Verzeichnisse, Pfade, die nicht zu gebrauchen sind.\n"
       "  --fix-case       den Einträgen der Liste die Schreibung des Files auf der Platte geben\n"
       "  --fix-line-ends  eine Liste mit Linux-Zeilenenden mit CR LF neu schreiben\n",
       {"--fix-case", "--fix-line-ends"},
       {},
       RunCheck},
      {"import",
       "Aufruf: davazad import [--move] [--description TEXT] AREA DATEI...\n"
       "Importiert die Files in die Area: kopiert mit ihrem Datum, gelistet mit der Beschreibung\n"
       "des Archivs (FILE_ID.DIZ, DESC.SDI); die Box-Info wird dazugepackt, wenn sie eingestellt ist.\n"
       "Ein File, das schon in der Area liegt, wird übersprungen. Ein File ohne Beschreibung wird\n"
       "nicht importiert, wenn --description keine gibt.\n"
       "  --description TEXT  die Beschreibung der Files, deren Archiv keine hat\n"
       "  --move              jede Quelle löschen, sobald ihre Kopie und ihr Eintrag fertig sind\n",
       {"--move"},
       {"--description"},
       RunImport},
      {"export",
       "Aufruf: davazad export AREA...\n"
       "Schreibt pb-file.dir, pb-bbs.dir und Filebbs.dat der Areas ins Programmverzeichnis.\n",
       {},
       {},
       RunExport},
      {"stats",
       "Aufruf: davazad stats [--date TT.MM.JJJJ] [--json]\n"
       "Die Zahlen des Tages (Anrufer, genutzte Zeit und ihr Anteil, Gebühren) und das Tageslog.\n"
       "  --date TT.MM.JJJJ  ein anderer Tag als heute\n"
       "  --json             als ein JSON-Objekt (docs/stats.schema.json)\n",
       {"--json"},
       {"--date"},
       RunStats},
      {"sort",
       "Aufruf: davazad sort files|messages [--utility]\n"
       "Sortiert die File-Areas (filecfg.pro, Sicherung filecfg.sik) oder die Message-Areas\n"
       "(msgareas.pb, Sicherung msgareas.sik) und gibt die neue Reihenfolge aus.\n"
       "  --utility     danach das Area-Programm aufrufen (PBUTIL FI)\n",
       {"--utility"},
       {},
       RunSort},
      {"list",
       "Aufruf: davazad list [--json | --names | --files] [AREA...]\n"
       "Ohne Areas: jede Area mit Nummer, Gruppe, Zahl der Files, Bytes und dem Datum ihres\n"
       "neuesten Files. Mit Areas: die Files dieser Areas, jedes mit Größe, Datum und erster\n"
       "Zeile der Beschreibung (\"fehlt\" für ein gelistetes File, das im Verzeichnis fehlt).\n"
       "  --json        als ein JSON-Objekt (docs/list.schema.json)\n"
       "  --names       nur Nummer und Name jeder Area (ein Tab dazwischen), allein aus der\n"
       "                Area-Tabelle gelesen\n"
       "  --files       nur die Namen, die die Listen der Areas halten, einer je Zeile, allein\n"
       "                aus den Listen gelesen (was move und delete nehmen)\n",
       {"--json", "--names", "--files"},
       {},
       RunList},
      {"dupes",
       "Aufruf: davazad dupes [--json] [AREA...]\n"
       "Gelistete Files des Boards (oder der genannten Areas), die dieselben Bytes an mehr als\n"
       "einem Platz haben, in Gruppen, jedes mit seinen Areas und Zeilen der Listen; dann Files\n"
       "gleichen Namens mit anderem Inhalt. Verglichen werden erst die Größen, dann Prüfsummen\n"
       "der Inhalte, dann die Bytes selbst. Leere Files sind keine Duplikate.\n"
       "  --json        als ein JSON-Objekt (docs/dupes.schema.json)\n",
       {"--json"},
       {},
       RunDupes},
      {"html",
       "Aufruf: davazad html ZIELVERZEICHNIS\n"
       "Schreibt die Webseiten der File-Areas: index.html mit Name, Zahl der Files, Bytes und\n"
       "neuestem Datum jeder Area, und eine Seite je Area (area-0001.html, ...) mit Name, Größe,\n"
       "Datum und Beschreibung jedes Files, die CP437-Zeichen wie auf dem Bildschirm.\n"
       "ZIELVERZEICHNIS ist ein symbolischer Link auf die Seiten in Gebrauch, im Verzeichnis\n"
       "ZIELVERZEICHNIS.pages daneben: neue Seiten werden dort geschrieben und der Link in einem\n"
       "Schritt ersetzt, so liefert ein Webserver immer ganze Seiten. Seiten, die wie vorher\n"
       "ausfallen, werden nicht neu geschrieben.\n",
       {},
       {},
       RunHtml},
      {"move",
       "Aufruf: davazad move [--dry-run] VON NACH EINTRAG...\n"
       "Verschiebt die Files (Namen oder DOS-Platzhalter wie *.ZIP oder GAME?.ARJ) der Area VON\n"
       "in die Area NACH, jedes mit seinen Zeilen der Beschreibung, wie es der Editor tut: das\n"
       "File behält sein Datum, seine Zeilen kommen ans Ende der Liste des Ziels, und ein File,\n"
       "das im Verzeichnis des Ziels schon liegt, bleibt, wo es ist.\n"
       "  --dry-run     sagen, was geschähe, und nichts ändern\n",
       {"--dry-run"},
       {},
       RunMove},
      {"delete",
       "Aufruf: davazad delete [--dry-run] AREA EINTRAG...\n"
       "Löscht die Files (Namen oder DOS-Platzhalter) der Area und ihre Zeilen der Beschreibung,\n"
       "wie es der Editor tut. Ein gelistetes File, das schon weg ist, verliert seine Zeilen;\n"
       "eines, das sich nicht löschen läßt, behält sie.\n"
       "  --dry-run     sagen, was geschähe, und nichts ändern\n",
       {"--dry-run"},
       {},
       RunDelete},
      {"prune",
       "Aufruf: davazad prune [--dry-run] AREA... --older-than TAGE [--to AREA]\n"
       "Löscht die gelisteten Files der Areas, deren Datum mehr als TAGE Tage zurückliegt, mit\n"
       "ihren Zeilen der Beschreibung, oder verschiebt sie in die Area von --to (die keine von\n"
       "ihnen sein darf), wie es der Editor tut.\n"
       "  --older-than TAGE  das Alter in Tagen\n"
       "  --to AREA          in diese Area verschieben statt zu löschen\n"
       "  --dry-run          sagen, was geschähe, und nichts ändern\n",
       {"--dry-run"},
       {"--older-than", "--to"},
       RunPrune},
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
                                          BatchArguments& parsed, std::string& boardName, bool& quiet, bool& help) {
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
    "Exit-Status:\n"
    "  0   erledigt\n"
    "  1   Befunde: check fand etwas, import übersprang ein File (jedes auf der Standardausgabe)\n"
    "  2   falscher Aufruf: unbekannter Befehl oder Option, falsches Argument, Board-Profil\n"
    "      oder Umgebung\n"
    "  3   die Tastenfolge von --keys ist aufgebraucht\n"
    "  74  Fehler: etwas ließ sich nicht lesen (auch ein File, das inzwischen gekürzt wurde),\n"
    "      schreiben oder starten (eine Zeile auf der Standardfehlerausgabe)\n"
    "  75  das Board ist belegt: ein anderer Lauf hält seine Sperre (oder änderte eine Tabelle,\n"
    "      während sie sortiert wurde); nichts wurde getan, später noch einmal (ein stiller\n"
    "      Lauf sagt nichts)\n";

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
    PrintLines(stdout, std::string(entry->help) + kCommonHelp + kExitStatusHelp, out.charset);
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
  FailureHandler saved = std::exchange(dos.failure.handler,
                                       [&dos](int number, int location) { ReportBatchFailure(dos, number, location); });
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
