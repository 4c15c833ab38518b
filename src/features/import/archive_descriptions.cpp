#include "features/import/archive_descriptions.h"

#include "features/import/description.h"
#include "command/command.h"
#include "dos/dos_search.h"
#include "dos/dos_file.h"
#include "dos/dos_work.h"
#include "dos/failure.h"

namespace {

// The wrapper writes the Nth archive's description files as N.diz and N.sdi.
std::string ExtractedPath(DosWorld& dos, std::size_t index, const char* ending) {
  return WorkFilePath(dos, std::to_string(index + 1) + ending);
}

void RemoveExtracted(DosWorld& dos, std::size_t index) {
  for (const char* ending : {".diz", ".sdi"}) {
    const std::string path = ExtractedPath(dos, index, ending);
    WithFailureExpected(dos, [&] { return !FileExists(dos, path) || DeleteFile(dos, path); });
  }
}

}  // namespace

void ExtractDescriptionsOf(DosWorld& dos, const std::vector<std::string>& files) {
  std::string command = "davazad-archiver descriptions " + WorkFilePath(dos, "");
  bool any = false;
  for (const std::string& file : files) {
    // A word that the command line would split or redirect cannot be passed on;
    // a place holder keeps the numbering for it and for files of no archive kind.
    const bool passable = file.find_first_of(" \t>") == std::string::npos && !file.empty();
    const std::string kind = passable ? ArchiveKindOf(file) : "";
    command += kind.empty() ? std::string(" none -") : " " + kind + " " + file;
    any = any || !kind.empty();
  }
  if (any) RunCommandLine(dos, command + " >nul");
}

int TakeDescriptionOf(DosWorld& dos, std::size_t index, std::vector<std::string>& values) {
  const std::string diz = ExtractedPath(dos, index, ".diz");
  const int n = ReadDescriptionFile(dos, FileExists(dos, diz) ? diz : ExtractedPath(dos, index, ".sdi"), values);
  RemoveExtracted(dos, index);
  return n;
}
