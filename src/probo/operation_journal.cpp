#include "probo/operation_journal.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "dos/dos_identity.h"
#include "dos/dos_paths.h"
#include "dos/dos_world.h"
#include "dos/failure.h"
#include "dos/held_files.h"
#include "dos/own_files.h"
#include "probo/file_list.h"

namespace {

std::string Number(std::uint64_t value) { return std::to_string(value); }

std::uint64_t NumberOf(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 10); }

bool Exists(const std::string& hostPath) { return IdentityOfHostFile(hostPath).exists; }

// The copy the step placed is still under the target's name. The path names the
// file system: its device number may be another after a restart (a disk found in
// another order, an image mounted anew), its inode numbers stay.
bool OurCopy(const std::string& target, const std::string& inode) {
  const FileIdentity now = IdentityOfHostFile(target);
  return now.exists && now.inode == NumberOf(inode);
}

// What a file operation of the clearing up came to: true when done; a problem is noted.
struct Steps {
  std::vector<std::string>& problems;
  bool ok = true;

  bool Host(int error, const char* what, const std::string& path) {
    if (error == 0 || error == ENOENT) return true;
    problems.push_back(std::string(what) + " " + path + ": " + SystemReason(error));
    ok = false;
    return false;
  }
  bool List(bool done, const char* what, const std::string& list) {
    if (done) return true;
    problems.push_back(std::string(what) + " " + list + " gelang nicht");
    ok = false;
    return false;
  }
};

// The DOS path by which the list functions reach a host path; "" (a problem
// noted) when no drive holds it now.
std::string ListPath(DosWorld& dos, const std::string& hostPath, Steps& steps) {
  if (auto dosPath = DosPathOfHostPath(dos, hostPath)) return *dosPath;
  steps.problems.push_back(hostPath + " liegt auf keinem Laufwerk");
  steps.ok = false;
  return "";
}

std::vector<std::string> EntryLines(const std::string& entry) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < entry.size();) {
    const std::size_t end = entry.find("\r\n", at);
    lines.push_back(entry.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? entry.size() : end + 2;
  }
  return lines;
}

// Whether the list names the entry (or the line); unknown when it cannot be read.
enum class Listed { kYes, kNo, kUnknown };

Listed HoldsEntry(DosWorld& dos, const std::string& list, const std::string& entry) {
  bool readable = true;
  const bool holds = WithFailureExpected(dos, [&] { return ListHoldsEntry(dos, list, entry, readable); });
  return !readable ? Listed::kUnknown : holds ? Listed::kYes : Listed::kNo;
}

Listed HoldsLine(DosWorld& dos, const std::string& list, const std::string& line) {
  bool readable = true;
  const bool holds = WithFailureExpected(dos, [&] { return ListHoldsLine(dos, list, line, readable); });
  return !readable ? Listed::kUnknown : holds ? Listed::kYes : Listed::kNo;
}

bool Append(DosWorld& dos, const std::string& list, const std::string& entry) {
  return WithFailureExpected(dos, [&] { return AppendListText(dos, list, EntryLines(entry)); });
}

bool TakeOut(DosWorld& dos, const std::string& list, const std::string& entry) {
  return WithFailureExpected(dos, [&] { return TakeOutListEntry(dos, list, entry); });
}

// import ID SOURCE TARGET DEVICE INODE LIST ENTRY GOES
void ClearUpImport(DosWorld& dos, const JournalRecord& r, bool goes, Steps& steps) {
  const std::string &source = r.Field(1), &target = r.Field(2), &entry = r.Field(6);
  if (!OurCopy(target, r.Field(4))) return;  // never placed, or gone since
  const std::string list = ListPath(dos, r.Field(5), steps);
  if (list.empty()) return;
  const Listed listed = HoldsEntry(dos, list, entry);
  if (!steps.List(listed != Listed::kUnknown, "Lesen von", list)) return;
  if (listed == Listed::kYes) {
    if (goes && Exists(source) && SameBytes(source, target)) steps.Host(RemoveHostFile(source), "Löschen von", source);
    return;
  }
  // Not listed yet: the copy goes while the source is there, else it is the one left.
  if (Exists(source) && SameBytes(source, target))
    steps.Host(RemoveHostFile(target), "Löschen von", target);
  else
    steps.List(Append(dos, list, entry), "Eintragen in", list);
}

// move ID SOURCE HELD TARGET DEVICE INODE SOURCELIST LINE TARGETLIST ENTRY
void ClearUpMove(DosWorld& dos, const JournalRecord& r, Steps& steps) {
  const std::string &source = r.Field(1), &held = r.Field(2), &target = r.Field(3), &entry = r.Field(9);
  const std::string sourceList = ListPath(dos, r.Field(6), steps), targetList = ListPath(dos, r.Field(8), steps);
  if (sourceList.empty() || targetList.empty()) return;
  const Listed stays = HoldsLine(dos, sourceList, r.Field(7));
  if (!steps.List(stays != Listed::kUnknown, "Lesen von", sourceList)) return;
  const bool ours = OurCopy(target, r.Field(5));
  if (stays == Listed::kYes || !ours) {
    // Back: the entry leaves the target list before the copy goes, the file comes back.
    if (ours && HoldsEntry(dos, targetList, entry) == Listed::kYes &&
        !steps.List(TakeOut(dos, targetList, entry), "Austragen aus", targetList))
      return;
    if (ours && !steps.Host(RemoveHostFile(target), "Löschen von", target)) return;
    if (Exists(held)) steps.Host(RestoreHeldFile(held, source), "Zurückholen von", source);
    return;
  }
  if (HoldsEntry(dos, targetList, entry) == Listed::kNo &&
      !steps.List(Append(dos, targetList, entry), "Eintragen in", targetList))
    return;
  steps.Host(ReleaseHeldFile(held), "Löschen von", held);
}

// hold ID SOURCE HELD LIST LINE
void ClearUpHold(DosWorld& dos, const JournalRecord& r, Steps& steps) {
  const std::string &source = r.Field(1), &held = r.Field(2);
  if (!Exists(held)) return;
  const std::string list = ListPath(dos, r.Field(3), steps);
  if (list.empty()) return;
  const Listed stays = HoldsLine(dos, list, r.Field(4));
  if (!steps.List(stays != Listed::kUnknown, "Lesen von", list)) return;
  if (stays == Listed::kYes)
    steps.Host(RestoreHeldFile(held, source), "Zurückholen von", source);
  else
    steps.Host(ReleaseHeldFile(held), "Löschen von", held);
}

// The operations of one run: the records of each, in order, by its number.
struct RunRecords {
  JournalRecord run;
  std::map<std::string, std::vector<JournalRecord>> operations;
  std::set<std::string> ended;
  std::vector<std::string> order;
};

std::vector<RunRecords> ByRun(const std::vector<JournalRecord>& records) {
  std::vector<RunRecords> runs;
  for (const JournalRecord& record : records) {
    if (record.kind == "run") {
      runs.push_back({record, {}, {}, {}});
      continue;
    }
    if (runs.empty()) continue;
    RunRecords& run = runs.back();
    const std::string& id = record.Field(0);
    if (record.kind == "begin") {
      run.order.push_back(id);
      run.operations[id] = {record};
    } else if (record.kind == "end") {
      run.ended.insert(id);
    } else if (run.operations.contains(id) && record.kind != "place" && record.kind != "fixed" &&
               record.kind != "work") {
      run.operations[id].push_back(record);
    }
  }
  return runs;
}

// Finishes or undoes one operation; true when all its files are in order.
bool ClearUpOperation(DosWorld& dos, const std::vector<JournalRecord>& records, std::vector<std::string>& problems) {
  Steps steps{problems};
  std::set<std::string> goes;
  for (const JournalRecord& r : records)
    if (r.kind == "goes") goes.insert(r.Field(1));
  for (const JournalRecord& r : records) {
    if (r.kind == "import") ClearUpImport(dos, r, r.Field(7) == "1" || goes.contains(r.Field(1)), steps);
    if (r.kind == "move") ClearUpMove(dos, r, steps);
    if (r.kind == "hold") ClearUpHold(dos, r, steps);
  }
  return steps.ok;
}

}  // namespace

int BeginOperation(DosWorld& dos, std::string_view kind, JournalOperation& operation) {
  operation.id.clear();
  if (JournalPath(dos).empty()) return 0;
  const std::string id = Number(RecordsOfThisRun(dos).size() + 1);
  // Behind the waiting end of the operation before (the journal written a moment
  // ago), the begin waits too: the next note, before the first change, takes both.
  if (dos.journal.endsWait && dos.journal.waiting > 0) {
    NoteWithNext(dos, {"begin", {id, std::string(kind)}});
    operation.id = id;
    return 0;
  }
  if (const int error = NoteInJournal(dos, {{"begin", {id, std::string(kind)}}})) return error;
  operation.id = id;
  return 0;
}

void BeginOperationWithTheFirstStep(DosWorld& dos, std::string_view kind, JournalOperation& operation) {
  operation.id.clear();
  if (JournalPath(dos).empty()) return;
  operation.id = Number(RecordsOfThisRun(dos).size() + 1);
  NoteWithNext(dos, {"begin", {operation.id, std::string(kind)}});
}

bool FailedToNote(DosWorld& dos, int error, std::source_location where) {
  CallSite site(dos, where, "Schreiben des Journals");
  NoteHostFailure(dos, JournalPath(dos), error);
  Fail(dos, FailureNumberOfErrno(error), where);
  return false;
}

void EndOperation(DosWorld& dos, const JournalOperation& operation) {
  // An end that fails leaves records whose files are in order: a start finds
  // nothing to do for them.
  if (operation.id.empty()) return;
  if (dos.journal.endsWait)
    NoteWithNext(dos, {"end", {operation.id}});
  else
    NoteInJournal(dos, {{"end", {operation.id}}});
}

EndsWaitForTheNext::EndsWaitForTheNext(DosWorld& dos) : dos_(dos), before_(dos.journal.endsWait) {
  dos.journal.endsWait = true;
}

EndsWaitForTheNext::~EndsWaitForTheNext() {
  dos_.journal.endsWait = before_;
  NoteInJournal(dos_, {});
}

int NoteImports(DosWorld& dos, const JournalOperation& operation, const std::vector<ImportStep>& steps) {
  if (operation.id.empty()) return 0;
  std::vector<JournalRecord> records;
  for (const ImportStep& s : steps)
    records.push_back({"import",
                       {operation.id, s.source, s.target, Number(s.copy.device), Number(s.copy.inode), s.targetList,
                        s.entry, s.sourceGoes ? "1" : "0"}});
  return NoteInJournal(dos, records);
}

int NoteMove(DosWorld& dos, const JournalOperation& operation, const MoveStep& s) {
  if (operation.id.empty()) return 0;
  return NoteInJournal(dos, {{"move",
                              {operation.id, s.source, s.held, s.target, Number(s.copy.device), Number(s.copy.inode),
                               s.sourceList, s.line, s.targetList, s.entry}}});
}

int NoteHolds(DosWorld& dos, const JournalOperation& operation, const std::vector<HoldStep>& steps) {
  if (operation.id.empty() || steps.empty()) return 0;
  std::vector<JournalRecord> records;
  for (const HoldStep& s : steps) records.push_back({"hold", {operation.id, s.source, s.held, s.list, s.line}});
  return NoteInJournal(dos, records);
}

int NoteSourceGoes(DosWorld& dos, const JournalOperation& operation, const std::string& source) {
  if (operation.id.empty()) return 0;
  return NoteInJournal(dos, {{"goes", {operation.id, source}}});
}

ClearedUp FinishOrUndo(DosWorld& dos, const std::vector<JournalRecord>& records) {
  ClearedUp cleared;
  for (const RunRecords& run : ByRun(records)) {
    bool runNamed = false;
    for (const std::string& id : run.order) {
      if (run.ended.contains(id)) continue;
      const std::vector<JournalRecord>& operation = run.operations.at(id);
      if (ClearUpOperation(dos, operation, cleared.problems)) continue;
      if (!runNamed) cleared.stillToDo.push_back(run.run);
      runNamed = true;
      for (const JournalRecord& r : operation) {
        cleared.stillToDo.push_back(r);
        if (r.kind == "move" || r.kind == "hold") cleared.keep.push_back(r.Field(2));
      }
    }
  }
  return cleared;
}

std::vector<std::string> HeldForLeftRecords(DosWorld& dos) {
  std::vector<std::string> held;
  for (const JournalRecord& r : LeftRecords(dos))
    if (r.kind == "move" || r.kind == "hold") held.push_back(r.Field(2));
  return held;
}

std::vector<std::string> ClearUpGoneRuns(DosWorld& dos, const std::string& hostFolder,
                                         const std::function<std::vector<std::string>()>& everyPlace) {
  int error = 0;
  const std::optional<std::vector<JournalRecord>> records = ReadLeftJournal(hostFolder, error);
  if (error) {
    // Someone else's journal, or one a newer program wrote: nothing is done that
    // it would have to name, and it stays as it is.
    KeepUnreadableJournal(dos, error);
    const std::string why = error == EINVAL ? "es ist keins, das dieses Programm kennt" : SystemReason(error);
    return {JournalPath(dos) + " kann nicht gelesen werden: " + why + "; bis dahin wird nichts geändert"};
  }
  if (!records) return {};
  ClearedUp cleared = FinishOrUndo(dos, *records);
  // The journal's own folder too: a new journal under way when the run was cut.
  std::vector<JournalRecord> places = *records;
  places.push_back({"place", {hostFolder}});
  const LeftoversRemoved removed = RemoveWhatGoneRunsLeft(dos, places, cleared.keep);
  for (const std::string& left : removed.notRemoved) cleared.problems.push_back(left + " bleibt liegen");
  // A killed run may have been one that noted nothing, and files may be planted:
  // every place the program could have put its own files is cleared as well.
  if (everyPlace) {
    const LeftoversRemoved elsewhere = RemoveLeftovers(everyPlace(), cleared.keep);
    for (const std::string& left : elsewhere.notRemoved) cleared.problems.push_back(left + " bleibt liegen");
  }
  // What is still there stays in the journal: the next start tries again.
  if (!removed.stillNeeded.empty() && cleared.stillToDo.empty() && !records->empty())
    cleared.stillToDo.push_back(records->front());
  cleared.stillToDo.insert(cleared.stillToDo.end(), removed.stillNeeded.begin(), removed.stillNeeded.end());
  if (const int kept = KeepLeftRecords(dos, cleared.stillToDo))
    cleared.problems.push_back(JournalPath(dos) + " kann nicht geschrieben werden: " + SystemReason(kept));
  return cleared.problems;
}

std::vector<std::string> ClearUpThisRun(DosWorld& dos) {
  if (JournalPath(dos).empty()) return {};
  // A run that noted nothing left nothing: the journal keeps what it holds.
  if (RecordsOfThisRun(dos).empty()) {
    CloseJournal(dos, LeftRecords(dos));
    return {};
  }
  std::vector<JournalRecord> mine{RunRecord(ThisRun())};
  mine.insert(mine.end(), RecordsOfThisRun(dos).begin(), RecordsOfThisRun(dos).end());
  ClearedUp cleared = FinishOrUndo(dos, mine);
  const LeftoversRemoved removed = RemoveWhatThisRunLeft(dos, cleared.keep);
  for (const std::string& left : removed.notRemoved) cleared.problems.push_back(left + " bleibt liegen");
  if (!removed.stillNeeded.empty() && cleared.stillToDo.empty()) cleared.stillToDo.push_back(RunRecord(ThisRun()));
  cleared.stillToDo.insert(cleared.stillToDo.end(), removed.stillNeeded.begin(), removed.stillNeeded.end());
  std::vector<JournalRecord> kept = LeftRecords(dos);
  kept.insert(kept.end(), cleared.stillToDo.begin(), cleared.stillToDo.end());
  CloseJournal(dos, kept);
  return cleared.problems;
}
