// Files the program keeps for a moment beside the board's files (new tables and
// lists, copies under way, backup links, write probes) are named
// ".davazad-KIND-PID-UNIQUE": hidden in DOS listings, and a later run can tell
// them from everything else and remove those of runs that are gone. Each run
// notes in its work folder the folders where it made such files, so that the
// next start knows where a killed run left them without searching the board.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DosWorld;

// KIND is a short word of small letters, UNIQUE six letters or digits.
std::string OwnFileName(std::string_view kind, long pid, std::string_view unique);
// The process that made an own file; nullopt for every other name.
std::optional<long> OwnFileOwner(std::string_view name);

// The process whose work folder the name "davazad-PID-UNIQUE" is; nullopt for
// every other name.
std::optional<long> WorkFolderOwner(std::string_view name);

// Creates a fresh own file of this process in hostFolder, exclusively (mode 0666
// before the umask), after noting the folder. Returns the open descriptor and
// sets path, or -1 with errno set.
int CreateOwnFile(DosWorld& dos, const std::string& hostFolder, std::string_view kind, std::string& path);
// CreateOwnFile beside the file target (a host path) that is to be made or
// replaced; a failure is reported for target (exists: 58, else by its errno).
int CreateOwnFileBeside(DosWorld& dos, const std::string& target, std::string_view kind, std::string& path);
// A fresh own name of this process in hostFolder (not created), the folder noted.
std::string FreshOwnPath(DosWorld& dos, const std::string& hostFolder, std::string_view kind);

// Notes in this run's journal a file that another program makes for the run
// under a fixed name (an archiver extracting into the program directory), before
// it is made, so that the next start removes it (in any case of its letters)
// should the run die first.
void NoteFixedNameFile(DosWorld& dos, const std::string& hostPath);
// Removes the fixed-name files noted in the journal of a work folder (at the
// end of its run, or after it died); returns how many.
int RemoveFixedNameFilesNotedIn(const std::string& workFolder);
// At the end of a run: removes its own files that are still in the places its
// journal in workFolder names (one whose removal failed on the way, a failure
// that ended the run between making and removing one), and its fixed-name files.
void RemoveWhatThisRunLeft(const std::string& workFolder);

// True when a process of that number runs (or cannot be asked about).
bool ProcessAlive(long pid);

struct LeftoversRemoved {
  int files = 0;
  int workFolders = 0;
};
// Removes the own files of runs that are no longer alive from the folders named
// and from every folder that a gone run noted, and the fixed-name files it
// noted, then that run's work folder.
LeftoversRemoved RemoveLeftovers(const std::vector<std::string>& hostFolders);
