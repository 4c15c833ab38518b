#include "features/import/archive_descriptions.h"

#include "features/import/description.h"
#include "dos/dos_lines.h"
#include "command/command.h"
#include "dos/dos_file.h"
#include "dos/dos_paths.h"
#include "dos/dos_lines.h"
#include "dos/dos_folders.h"
#include "dos/dos_work.h"
#include "dos/failure.h"
#include "dos/host_names.h"

namespace {

// The wrapper writes the Nth archive's description files as N.diz and N.sdi,
// N.lacks when the archiver it needs is not installed, and N.fail when a
// description member would not unpack.
std::string ExtractedName(std::size_t index, const char* ending) { return std::to_string(index + 1) + ending; }

// At most this much room left where the descriptions are unpacked counts as none:
// the wrapper needs room for a description member (cut at 16 KiB) and its work.
constexpr std::uint64_t kTooLittleRoom = 64 * 1024;

void RemoveExtracted(DosWorld& dos, ExtractedDescriptions& extracted, std::size_t index) {
  for (const char* ending : {".diz", ".sdi", ".lacks", ".fail"}) {
    const std::string name = ExtractedName(index, ending);
    if (extracted.names.erase(name)) WithFailureExpected(dos, [&] { return DeleteFile(dos, WorkFilePath(dos, name)); });
  }
}

// Why a description member would not unpack, or an extraction could not tell:
// no room left in the work folder when the wrapper ended, else the archiver's
// failure.
std::string UntoldReason(const ExtractedDescriptions& extracted) {
  return extracted.outOfRoom ? "kein Platz mehr im Arbeitsordner" : "der Packer meldet einen Fehler";
}

}  // namespace

ExtractedDescriptions ExtractDescriptionsOf(DosWorld& dos, const std::vector<std::string>& files) {
  std::string command = "davazad-archiver descriptions " + WorkFilePath(dos, "");
  bool any = false;
  ExtractedDescriptions extracted;
  for (const std::string& file : files) {
    // A word that the command line would split or redirect cannot be passed on;
    // a place holder keeps the numbering for it and for files of no archive kind.
    const bool passable = file.find_first_of(" \t>") == std::string::npos && !file.empty();
    const std::string kind = passable ? ArchiveKindOf(file) : "";
    command += kind.empty() ? std::string(" none -") : " " + kind + " " + file;
    any = any || !kind.empty();
    extracted.asked.push_back(!kind.empty());
  }
  if (!any) return extracted;
  extracted.status = RunCommandLine(dos, command + " >nul");
  // Asked now, while what the wrapper wrote still takes its room.
  if (extracted.status != 0) {
    const auto room = FreeSpaceOf(dos, WorkFilePath(dos, ""));
    extracted.outOfRoom = room && *room < kTooLittleRoom;
  }
  // The work folder is this run's own: what lies there now is what the wrapper wrote.
  if (const auto folder = HostPath(dos, WorkFilePath(dos, "")))
    for (std::string& name : SortedHostNames(*folder)) extracted.names.insert(std::move(name));
  return extracted;
}

std::string MissingArchiverOf(DosWorld& dos, const ExtractedDescriptions& extracted, std::size_t index) {
  // The wrapper names a missing program in N.lacks, one line.
  const std::string name = ExtractedName(index, ".lacks");
  if (!extracted.names.count(name)) return "";
  std::string line;
  WithFailureExpected(dos, [&] {
    LineReader reader;
    return reader.Open(dos, WorkFilePath(dos, name), LineReader::LineEnds::kCarriageReturnOrLineFeed) && reader.Next(line, 200);
  });
  return line;
}

int TakeDescriptionOf(DosWorld& dos, ExtractedDescriptions& extracted, std::size_t index, std::vector<std::string>& values,
                      std::string& failure) {
  const std::string diz = ExtractedName(index, ".diz"), sdi = ExtractedName(index, ".sdi");
  const std::string fail = ExtractedName(index, ".fail");
  int n = -1;
  failure.clear();
  if (extracted.names.count(fail)) failure = UntoldReason(extracted);
  else if (extracted.names.count(diz)) n = ReadFoundDescriptionFile(dos, WorkFilePath(dos, diz), values);
  else if (extracted.names.count(sdi)) n = ReadFoundDescriptionFile(dos, WorkFilePath(dos, sdi), values);
  else if (extracted.status != 0 && index < extracted.asked.size() && extracted.asked[index])
    failure = UntoldReason(extracted) + " (Status " + std::to_string(extracted.status) + ")";
  RemoveExtracted(dos, extracted, index);
  return n;
}
