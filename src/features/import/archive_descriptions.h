// The descriptions of many archives at once, for imports without questions: one
// run of the archiver wrapper takes the description members of them all into the
// work folder, where each is read by its place in the list.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

struct DosWorld;

// What one extraction left in the work folder: the names of its files there, read
// once, so that taking a description costs no look through the folder.
struct ExtractedDescriptions {
  std::unordered_set<std::string> names;
  int status = 0;           // the wrapper's exit status: not 0 when it could not tell for every archive
  bool outOfRoom = false;   // its work folder was (nearly) full when it ended
  std::vector<bool> asked;  // per file: an archive whose description was asked for
};

// Extracts the descriptions of the files (DOS paths); files of no archive kind
// get none. Each is to be taken before the next call (what is not taken goes
// with the work folder).
ExtractedDescriptions ExtractDescriptionsOf(DosWorld& dos, const std::vector<std::string>& files);

// The description of files[index] of that extraction (file_id.diz before
// desc.sdi) in values[1] to values[n] as ReadExtractedDescription gives it; n,
// or -1 when there is none to take: failure is then empty when that archive had
// none, else it says why its description could not be told (no room left to
// unpack it, say; a missing archiver is MissingArchiverOf's). Its files are removed.
int TakeDescriptionOf(DosWorld& dos, ExtractedDescriptions& extracted, std::size_t index, std::vector<std::string>& values,
                      std::string& failure);

// The archiver that files[index] of that extraction needed and that is not
// installed ("unzip (Debian-Paket unzip)"), or "". To be asked before
// TakeDescriptionOf.
std::string MissingArchiverOf(DosWorld& dos, const ExtractedDescriptions& extracted, std::size_t index);
