// The descriptions of many archives at once, for imports without questions: runs
// of the archiver wrapper take the description members of them all into the
// work folder, from where each is read at once, so that the folder holds only
// what one run writes. A run that fills the folder is taken again in smaller
// pieces: an archive is refused for room only when its description alone does
// not fit.
#pragma once

#include <string>
#include <vector>

struct DosWorld;

// What the extraction told of one file.
struct ToldDescription {
  int n = -1;  // its description lines in values[1..n]; -1: none
  std::vector<std::string> values;
  std::string missing;  // the archiver it needs that is not installed, or ""
  std::string failure;  // why its description could not be told, or ""
};

// What the extraction told of each file, by its place in the list.
struct ExtractedDescriptions {
  std::vector<ToldDescription> told;
};

// Extracts the descriptions of the files (DOS paths); files of no archive kind
// get none. Nothing of it stays in the work folder.
ExtractedDescriptions ExtractDescriptionsOf(DosWorld& dos, const std::vector<std::string>& files);

// The description of files[index] of that extraction (file_id.diz before
// desc.sdi) in values[1] to values[n] as ReadExtractedDescription gives it; n,
// or -1 when there is none to take: failure is then empty when that archive had
// none, else it says why its description could not be told (no room to unpack
// it even alone, say; a missing archiver is MissingArchiverOf's).
int TakeDescriptionOf(DosWorld& dos, ExtractedDescriptions& extracted, std::size_t index,
                      std::vector<std::string>& values, std::string& failure);

// The archiver that files[index] of that extraction needed and that is not
// installed ("unzip (Debian-Paket unzip)"), or "". To be asked before
// TakeDescriptionOf.
std::string MissingArchiverOf(DosWorld& dos, const ExtractedDescriptions& extracted, std::size_t index);
