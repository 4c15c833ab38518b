#include "features/import/archive_descriptions.h"

#include <algorithm>
#include <unordered_set>

#include "command/command.h"
#include "dos/dos_file.h"
#include "dos/dos_folders.h"
#include "dos/dos_lines.h"
#include "dos/dos_paths.h"
#include "dos/dos_work.h"
#include "dos/failure.h"
#include "dos/host_names.h"
#include "features/import/description.h"

namespace {

// The wrapper writes the Nth archive of its run's description files as N.diz
// and N.sdi, N.lacks when the archiver it needs is not installed, and N.fail
// when a description member would not unpack.
std::string ExtractedName(std::size_t number, const char* ending) { return std::to_string(number) + ending; }

// At most this much room left where the descriptions are unpacked counts as none:
// the wrapper needs room for a description member (cut at 16 KiB) and its work.
constexpr std::uint64_t kTooLittleRoom = 64 * 1024;

// Why a description member would not unpack, or a run could not tell: no room
// left in the work folder when the wrapper ended, else the archiver's failure.
std::string UntoldReason(bool outOfRoom) {
  return outOfRoom ? "kein Platz mehr im Arbeitsordner" : "der Packer meldet einen Fehler";
}

// One run of the wrapper over some of the files: the archives it could not tell
// (each with its failure said) and whether the work folder was (nearly) full
// when it ended.
struct PieceOutcome {
  std::vector<std::size_t> untold;
  bool outOfRoom = false;
};

// The name of the Nth archive's missing archiver, one line.
std::string ReadMissing(DosWorld& dos, const std::string& name) {
  std::string line;
  WithFailureExpected(dos, [&] {
    LineReader reader;
    return reader.Open(dos, WorkFilePath(dos, name), LineReader::LineEnds::kCarriageReturnOrLineFeed) &&
           reader.Next(line, 200);
  });
  return line;
}

// Runs the wrapper over files[piece[0]], files[piece[1]], ... (each of an
// archive kind) and reads what it told of each into extracted; its files are
// removed again.
PieceOutcome ExtractPiece(DosWorld& dos, const std::vector<std::string>& files, const std::vector<std::string>& kinds,
                          const std::vector<std::size_t>& piece, ExtractedDescriptions& extracted) {
  std::string command = "davazad-archiver descriptions " + WorkFilePath(dos, "");
  for (const std::size_t index : piece) command += " " + kinds[index] + " " + files[index];
  PieceOutcome outcome;
  // Not 0 when the wrapper could not tell for every archive.
  const int status = RunCommandLine(dos, command + " >nul");
  // Asked now, while what the wrapper wrote still takes its room.
  if (status != 0) {
    const auto room = FreeSpaceOf(dos, WorkFilePath(dos, ""));
    outcome.outOfRoom = room && *room < kTooLittleRoom;
  }
  // The work folder is this run's own: what lies there now is what the wrapper wrote.
  std::unordered_set<std::string> names;
  if (const auto folder = HostPath(dos, WorkFilePath(dos, "")))
    for (std::string& name : SortedHostNames(*folder)) names.insert(std::move(name));
  for (std::size_t place = 0; place < piece.size(); ++place) {
    const std::size_t number = place + 1;
    ToldDescription& told = extracted.told[piece[place]];
    told = {};
    const std::string diz = ExtractedName(number, ".diz"), sdi = ExtractedName(number, ".sdi");
    const std::string lacks = ExtractedName(number, ".lacks"), fail = ExtractedName(number, ".fail");
    if (names.count(lacks)) told.missing = ReadMissing(dos, lacks);
    if (names.count(fail))
      told.failure = UntoldReason(outcome.outOfRoom);
    else if (names.count(diz))
      told.n = ReadFoundDescriptionFile(dos, WorkFilePath(dos, diz), told.values);
    else if (names.count(sdi))
      told.n = ReadFoundDescriptionFile(dos, WorkFilePath(dos, sdi), told.values);
    else if (status != 0 && told.missing.empty())
      told.failure = UntoldReason(outcome.outOfRoom) + " (Status " + std::to_string(status) + ")";
    if (!told.failure.empty()) outcome.untold.push_back(piece[place]);
    for (const std::string& name : {diz, sdi, lacks, fail})
      if (names.count(name)) WithFailureExpected(dos, [&] { return DeleteFile(dos, WorkFilePath(dos, name)); });
  }
  return outcome;
}

}  // namespace

ExtractedDescriptions ExtractDescriptionsOf(DosWorld& dos, const std::vector<std::string>& files) {
  ExtractedDescriptions extracted;
  extracted.told.resize(files.size());
  std::vector<std::string> kinds(files.size());
  std::vector<std::size_t> waiting;
  for (std::size_t index = 0; index < files.size(); ++index) {
    // A word that the command line would split or redirect cannot be passed on.
    const std::string& file = files[index];
    const bool passable = file.find_first_of(" \t>") == std::string::npos && !file.empty();
    kinds[index] = passable ? ArchiveKindOf(file) : "";
    if (!kinds[index].empty()) waiting.push_back(index);
  }
  // All in one run while the work folder takes them; a run that fills it gives
  // its untold archives back to be taken first, and when it told none, the runs
  // get half as long. Every run tells one archive at least, halves the length
  // or is of one archive, whose answer then stands: the loop ends.
  std::size_t length = waiting.size();
  while (!waiting.empty()) {
    const std::size_t taken = std::min(length, waiting.size());
    const std::vector<std::size_t> piece(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(taken));
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(taken));
    const PieceOutcome outcome = ExtractPiece(dos, files, kinds, piece, extracted);
    if (outcome.untold.empty()) continue;
    if (outcome.outOfRoom && piece.size() > 1) {
      if (outcome.untold.size() == piece.size()) length = std::max<std::size_t>(1, piece.size() / 2);
      waiting.insert(waiting.begin(), outcome.untold.begin(), outcome.untold.end());
    }
  }
  return extracted;
}

std::string MissingArchiverOf(DosWorld&, const ExtractedDescriptions& extracted, std::size_t index) {
  return index < extracted.told.size() ? extracted.told[index].missing : "";
}

int TakeDescriptionOf(DosWorld&, ExtractedDescriptions& extracted, std::size_t index, std::vector<std::string>& values,
                      std::string& failure) {
  failure.clear();
  if (index >= extracted.told.size()) return -1;
  ToldDescription& told = extracted.told[index];
  failure = told.failure;
  values = std::move(told.values);
  return told.n;
}
