// Files the program keeps for a moment beside the board's files (new tables and
// lists, copies under way, backup links, write probes, files held back from a
// deletion) are named ".davazad-KIND-PID-UNIQUE": hidden in DOS listings, and a
// later run can tell them from everything else and remove those of runs that
// are gone. Before a run makes the first such file in a folder, it notes the
// folder in its journal (dos/run_journal.h), flushed, so that the next start
// knows where a killed run left them without searching the board.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/run_journal.h"

struct DosWorld;

// KIND is a short word of small letters, UNIQUE six letters or digits.
std::string OwnFileName(std::string_view kind, long pid, std::string_view unique);
// The process that made an own file; nullopt for every other name.
std::optional<long> OwnFileOwner(std::string_view name);

// The process whose work folder the name "davazad-PID-UNIQUE" is; nullopt for
// every other name.
std::optional<long> WorkFolderOwner(std::string_view name);
// A fresh name "davazad-PID-UNIQUE" of this process for a work folder.
std::string FreshWorkFolderName();

// Creates a fresh own file of this process in hostFolder, exclusively (with mode
// before the umask), after noting the folder. Returns the open descriptor and
// sets path, or -1 with errno set (also when the folder could not be noted).
int CreateOwnFile(DosWorld& dos, const std::string& hostFolder, std::string_view kind, std::string& path,
                  unsigned mode = 0666);
// CreateOwnFile beside the file target (a host path) that is to be made or
// replaced; a failure is reported for target (exists: 58, else by its errno).
int CreateOwnFileBeside(DosWorld& dos, const std::string& target, std::string_view kind, std::string& path,
                        unsigned mode = 0666);
// A fresh own name of this process in hostFolder (not created), the folder noted;
// "" with errno set when the folder could not be noted.
std::string FreshOwnPath(DosWorld& dos, const std::string& hostFolder, std::string_view kind);
// The same with the folder's note waiting for the next note of the journal
// (dos/run_journal.h), for a name that is made only after a later note.
std::string FreshOwnPathNotedWithNext(DosWorld& dos, const std::string& hostFolder, std::string_view kind);

// Notes in the run's journal that own files may be made in hostFolder (once a
// run); 0 or the errno of the journal's failure.
int NoteOwnPlace(DosWorld& dos, const std::string& hostFolder);
// The same note waiting for the journal's next one (dos/run_journal.h): for a
// folder that gets an own file only after a later note.
void NoteOwnPlaceWithNext(DosWorld& dos, const std::string& hostFolder);
// The same for the folder of a host file whose new version is made later.
void NoteOwnPlaceBesideWithNext(DosWorld& dos, const std::string& hostFile);
// Notes in this run's journal a file that another program makes for the run
// under a fixed name in the journal's folder (an archiver extracting into the
// program directory), before it is made, so that the next start removes it (in
// any case of its letters) should the run die first. 0 or the errno.
int NoteFixedNameFile(DosWorld& dos, const std::string& hostPath);
// Notes this run's work folder before it is made. 0 or the errno.
int NoteWorkFolder(DosWorld& dos, const std::string& hostFolder);

// True when a process of that number runs (or cannot be asked about).
bool ProcessAlive(long pid);
// True when the own file of a process, last changed at changeSeconds, belongs to
// a run that is gone: no such process, or one that started after the change.
bool OwnFileOfGoneRun(long pid, std::int64_t changeSeconds);

struct LeftoversRemoved {
  int files = 0;
  int workFolders = 0;
  std::vector<std::string> notRemoved;     // host paths, each with ": " and the reason
  std::vector<JournalRecord> stillNeeded;  // the records of what is still there
};
// At the end of a run: removes its own files that are still in the places it
// noted (one whose removal failed on the way, a failure that ended the run
// between making and removing one), and its fixed-name files; not the paths in
// keep. Its work folder must be gone already.
LeftoversRemoved RemoveWhatThisRunLeft(DosWorld& dos, const std::vector<std::string>& keep);
// At a start: removes what the gone runs whose records are given left behind,
// their own files in the places they noted (not the paths in keep), their
// fixed-name files and their work folders.
LeftoversRemoved RemoveWhatGoneRunsLeft(DosWorld& dos, const std::vector<JournalRecord>& records,
                                        const std::vector<std::string>& keep);
// Removes from hostFolder those of the own files named (host names, as a listing
// of the folder just gave them: dos/dos_folder_files.h) that runs now gone left,
// not the paths in keep, without reading the folder again. Returns the names removed.
std::vector<std::string> RemoveDeadOwnFilesNamed(const std::string& hostFolder, const std::vector<std::string>& names,
                                                 const std::vector<std::string>& keep, LeftoversRemoved& removed);
// Removes the own files of runs that are no longer alive from the folders named
// (not the paths in keep) and, from the work folders of gone runs in the
// temporary folder, the places and fixed-name files they name, then the folders.
LeftoversRemoved RemoveLeftovers(const std::vector<std::string>& hostFolders,
                                 const std::vector<std::string>& keep = {});
