// The descriptions of many archives at once, for imports without questions: one
// run of the archiver wrapper takes the description members of them all into the
// work folder, where each is read by its place in the list.
#pragma once

#include <string>
#include <vector>

struct DosWorld;

// Extracts the descriptions of the files (DOS paths); files of no archive kind
// get none. Each is to be taken before the next call (what is not taken goes
// with the work folder).
void ExtractDescriptionsOf(DosWorld& dos, const std::vector<std::string>& files);

// The description of files[index] of the last extraction (file_id.diz before
// desc.sdi) in values[1] to values[n] as ReadExtractedDescription gives it; n,
// or -1 when that archive had none. Its files are removed.
int TakeDescriptionOf(DosWorld& dos, std::size_t index, std::vector<std::string>& values);
