#include "features/import/archive_descriptions.h"

#include "features/import/description.h"
#include "dos/dos_lines.h"
#include "command/command.h"
#include "dos/dos_search.h"
#include "dos/dos_file.h"
#include "dos/dos_work.h"
#include "dos/failure.h"

namespace {

// The wrapper writes the Nth archive's description files as N.diz and N.sdi.
std::string ExtractedPath(std::size_t index, const char* ending) {
  return WorkFilePath(std::to_string(index + 1) + ending);
}

void RemoveExtracted(std::size_t index) {
  for (const char* ending : {".diz", ".sdi", ".lacks"}) {
    const std::string path = ExtractedPath(index, ending);
    WithFailureExpected([&] { return !FileExists(path) || DeleteFile(path); });
  }
}

}  // namespace

void ExtractDescriptionsOf(const std::vector<std::string>& files) {
  std::string command = "davazad-archiver descriptions " + WorkFilePath("");
  bool any = false;
  for (const std::string& file : files) {
    // A word that the command line would split or redirect cannot be passed on;
    // a place holder keeps the numbering for it and for files of no archive kind.
    const bool passable = file.find_first_of(" \t>") == std::string::npos && !file.empty();
    const std::string kind = passable ? ArchiveKindOf(file) : "";
    command += kind.empty() ? std::string(" none -") : " " + kind + " " + file;
    any = any || !kind.empty();
  }
  if (any) RunCommandLine(command + " >nul");
}

std::string MissingArchiverOf(std::size_t index) {
  // The wrapper names a missing program in N.lacks, one line.
  const std::string path = ExtractedPath(index, ".lacks");
  std::string line;
  WithFailureExpected([&] {
    LineReader reader;
    return FileExists(path) && reader.Open(path, LineReader::LineEnds::kCarriageReturnOrLineFeed) &&
           reader.Next(line, 200);
  });
  return line;
}

int TakeDescriptionOf(std::size_t index, std::vector<std::string>& values) {
  const std::string diz = ExtractedPath(index, ".diz");
  const int n = ReadDescriptionFile(FileExists(diz) ? diz : ExtractedPath(index, ".sdi"), values);
  RemoveExtracted(index);
  return n;
}
