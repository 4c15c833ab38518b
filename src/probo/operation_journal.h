// Operations that change several files of the board (a move pass, a delete
// pass, an import, a round of the batch import, the box-info packing) are begun
// in the run's journal (dos/run_journal.h) before their first change and ended
// after their last, with a record of every file they copy in, move or hold back
// from deletion, written before that file is touched. Should the run be gone
// before an operation's end, the next start finishes or undoes each file by its
// record, so that it is whole in one place and listed there once:
// - a copy into an area counts once its entry is in the target list; before
//   that the copy goes again (unless it is the only one left), after it the
//   source goes when the import was to move it;
// - a file moved or deleted out of an area counts once the source list no longer
//   names it; before that it comes back under its name (and a move's copy and
//   entry leave the target again), after it the held file goes.
// Paths in the records are host paths, as the journal's next reader needs them.
#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_identity.h"
#include "dos/run_journal.h"

struct DosWorld;

// An operation begun in the journal; id empty where no journal is kept.
struct JournalOperation {
  std::string id;
};

// Begins an operation of the kind ("move", "delete", "import", "pack"): 0, or the
// errno of the journal's failure (the operation must not start).
int BeginOperation(DosWorld& dos, std::string_view kind, JournalOperation& operation);
// The same with the begin waiting for the next note (dos/run_journal.h), for an
// operation whose first step is noted right after: a failure of the journal is
// that note's.
void BeginOperationWithTheFirstStep(DosWorld& dos, std::string_view kind, JournalOperation& operation);
// Reports a note that failed (its errno) as a failure of writing the journal, so
// that the failure's detail says what failed and why; false (it returns only
// when the failure is expected).
bool FailedToNote(DosWorld& dos, int error, std::source_location where = std::source_location::current());
// Ends it; what follows no longer needs the next start.
void EndOperation(DosWorld& dos, const JournalOperation& operation);
// While one lives, an operation's end waits for the next note (dos/run_journal.h),
// and so does the next operation's begin behind it: one flushed write for both
// and that operation's first steps. A lost end costs the
// next start only a look at files that are in order; what waits is written when
// it goes. For a command that runs operations one after another and changes
// nothing but through them meanwhile.
class EndsWaitForTheNext {
 public:
  explicit EndsWaitForTheNext(DosWorld& dos);
  ~EndsWaitForTheNext();
  EndsWaitForTheNext(const EndsWaitForTheNext&) = delete;
  EndsWaitForTheNext& operator=(const EndsWaitForTheNext&) = delete;

 private:
  DosWorld& dos_;
  bool before_;
};

// A file copied into an area.
struct ImportStep {
  std::string source;       // host path
  std::string target;       // host path of the copy's name
  FileIdentity copy;        // the private copy that takes that name
  std::string targetList;   // host path
  std::string entry;        // the lines the list gets, each ended by CR LF
  bool sourceGoes = false;  // the source is deleted once the entry is there
};
// A file moved out of one area into another: the source is held (HoldFile)
// under held until the source list no longer names it.
struct MoveStep {
  std::string source;
  std::string held;
  std::string target;
  FileIdentity copy;
  std::string sourceList;
  std::string line;  // the file line of the source list (as read, zero bytes dropped)
  std::string targetList;
  std::string entry;
};
// A file held back from its deletion until the list no longer names it.
struct HoldStep {
  std::string source;
  std::string held;
  std::string list;
  std::string line;
};

// Each notes its steps in one write, flushed; 0 or the errno.
int NoteImports(DosWorld& dos, const JournalOperation& operation, const std::vector<ImportStep>& steps);
int NoteMove(DosWorld& dos, const JournalOperation& operation, const MoveStep& step);
int NoteHolds(DosWorld& dos, const JournalOperation& operation, const std::vector<HoldStep>& steps);
// The import's source goes too, now that the user asked for it.
int NoteSourceGoes(DosWorld& dos, const JournalOperation& operation, const std::string& source);

// What finishing or undoing the operations of journal records came to.
struct ClearedUp {
  std::vector<std::string> problems;     // what could not be done, one line each (UTF-8)
  std::vector<std::string> keep;         // held files still needed by those records
  std::vector<JournalRecord> stillToDo;  // the records of the operations not done, with their run records
};
// Finishes or undoes every operation of the records that has no end.
ClearedUp FinishOrUndo(DosWorld& dos, const std::vector<JournalRecord>& records);

// The held files that the journal's records of gone runs still need (operations
// a start could not finish): a sweep of own files must leave them.
std::vector<std::string> HeldForLeftRecords(DosWorld& dos);

// At a start with the board locked: the journal of a gone run in hostFolder is
// read, its operations finished or undone, what it left removed (also from every
// folder everyPlace names, where files planted under the program's own names go
// too), and the journal kept only with what could not be done. The lines say
// what could not be done (empty when all went well or there was no journal).
// Without a journal nothing is read.
std::vector<std::string> ClearUpGoneRuns(DosWorld& dos, const std::string& hostFolder,
                                         const std::function<std::vector<std::string>()>& everyPlace = {});
// At the end of a run (also through the failure path): its operations left
// under way are finished or undone, its own files removed, and its records
// leave the journal. The lines say what could not be done.
std::vector<std::string> ClearUpThisRun(DosWorld& dos);
