// The run's journal: one file, "davazad.jnl", beside the board's lock in the
// program directory. Before the program makes a file of its own anywhere, and
// before an operation that changes several files makes its first change, the
// run writes a record of it there and flushes it. The next start on the board
// holds the lock, so the run that wrote a journal it finds is gone: it reads the
// records, finishes or undoes what was under way and removes what that run left.
// A start that finds no journal has nothing to clear up and reads no folder.
//
// The text: a first line "davazad-journal 1", then one record a line: a kind
// word and fields, separated by blanks, each field with "%XX" for the bytes
// that would break the line (an empty field is "%"), and "*" with a checksum of
// the record at the end. A record whose line is torn or whose checksum is wrong
// ends the journal: a power cut can tear only the last one written.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kJournalName = "davazad.jnl";

struct JournalRecord {
  std::string kind;
  std::vector<std::string> fields;
  bool operator==(const JournalRecord&) const = default;
  // The field at index, "" past the end.
  const std::string& Field(std::size_t index) const;
};

// One record as its line, and the whole text of a journal holding records.
std::string JournalLine(const JournalRecord& record);
std::string JournalText(const std::vector<JournalRecord>& records);
// The records of a journal's text, as far as they are whole; nullopt when the
// text is no journal this program can read (another first line).
std::optional<std::vector<JournalRecord>> ReadJournalText(std::string_view text);

// What tells runs apart: the process number and the boot the process ran in.
struct RunIdentity {
  long pid = 0;
  std::string boot;  // the kernel's boot id
};
RunIdentity ThisRun();
// The "run" record that begins the records of a run.
JournalRecord RunRecord(const RunIdentity& run);
std::optional<RunIdentity> RunOfRecord(const JournalRecord& record);

struct DosWorld;

// The journal of one run, as its DOS world holds it: the folder it lies in (empty:
// none, nothing is noted), its descriptor once opened, the process that took it
// up (a forked child never writes or removes its parent's journal), what this
// run noted, and the records of gone runs still to be done.
struct RunJournal {
  std::string folder;
  int fd = -1;
  int owner = 0;
  std::vector<JournalRecord> ofThisRun;  // noted, the last `waiting` of them not written yet
  std::size_t waiting = 0;
  bool endsWait = false;            // the ends of operations wait for the next note (WaitingEnds)
  std::set<std::string> notedOnce;  // the lines of NoteOnceInJournal's records
  std::vector<JournalRecord> left;
  int unreadable = 0;  // the errno of a journal found that could not be read
};

// Where the run keeps its journal: the host folder of the board's lock. Until a
// folder is set (a process that works on no board), nothing is noted and every
// note succeeds.
void UseJournalFolder(DosWorld& dos, const std::string& hostFolder);
// The journal's host path; "" without a folder.
std::string JournalPath(const DosWorld& dos);

// Writes the records into the journal in one write and flushes them (the
// journal is made, and its folder flushed, with the first). 0, or the errno of
// the failure: then the records may or may not be there, and the caller must
// not go on with what they announce.
int NoteInJournal(DosWorld& dos, const std::vector<JournalRecord>& records);
// The same for a record that one note a run suffices for (a place, a file): it
// is written only if this run has not noted it yet (or it is still waiting).
int NoteOnceInJournal(DosWorld& dos, const JournalRecord& record);
// A record that the next start needs only together with what a later note
// announces (the place of an own name not made before a later note; an end that
// the next note follows before any other change) waits:
// the next note writes it first, in the same flushed write. NoteInJournal of no
// records writes what waits.
void NoteWithNext(DosWorld& dos, const JournalRecord& record);
void NoteOnceWithNext(DosWorld& dos, const JournalRecord& record);
// The records this run noted so far, in order, those waiting included.
const std::vector<JournalRecord>& RecordsOfThisRun(const DosWorld& dos);

// The journal a gone run left in the folder: its records, or nullopt when there
// is none. error is set (and nullopt returned) when it is there but cannot be
// read or is of another kind.
std::optional<std::vector<JournalRecord>> ReadLeftJournal(const std::string& hostFolder, int& error);
// A journal found that cannot be read (or is of another kind) is left as it is:
// no note is made then (each fails with error), nothing is written over it.
void KeepUnreadableJournal(DosWorld& dos, int error);
// After a start cleared up: the records of gone runs that are still to be done
// are kept (the journal written afresh with only them) or, with none, the
// journal goes. 0 or the errno.
int KeepLeftRecords(DosWorld& dos, const std::vector<JournalRecord>& records);
// The records of gone runs kept by KeepLeftRecords (what is still to be done).
const std::vector<JournalRecord>& LeftRecords(const DosWorld& dos);
// At the end of a run: the journal keeps only the records given (what is still
// to be done, of gone runs and of this one), or goes when there are none.
void CloseJournal(DosWorld& dos, const std::vector<JournalRecord>& kept);
// Lets go of the journal's descriptor without writing anything (a DOS world that
// ends without its run's end).
void LetGoOfJournal(RunJournal& journal);
