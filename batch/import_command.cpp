// davazad import [--move] [--description TEXT] AREA FILE...: the import of the
// menu without its questions: copy with the file's date, the list entry with the
// archive's description, the box-info packing when it is set.
#include <filesystem>

#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "import/box_info.h"
#include "import/description.h"
#include "import/import_save.h"
#include "areas/copy_file.h"
#include "platform/command.h"
#include "platform/cp437.h"
#include "platform/dos_fs.h"
#include "platform/dos_text.h"
#include "platform/failure.h"
#include "probo/area_paths.h"
#include "probo/area_table.h"
#include "state/program_state.h"

namespace {

struct ImportTarget {
  std::string fileListPath;
  std::string downloadDirectory;
};

// FILE as a DOS path: a host path (absolute or from the working directory) on a
// mapped drive, or a DOS path with its drive letter.
std::optional<std::string> DosPathOfFile(const std::string& file) {
  if (file.size() >= 2 && file[1] == ':') return cp437::FromUtf8(file);
  std::error_code ec;
  const std::string host = std::filesystem::absolute(file, ec).lexically_normal().string();
  if (ec) return std::nullopt;
  return DosPathOfHostPath(host);
}

// The description lines of the archive, else the one from --description; n = 0
// when there is none.
int Describe(const std::string& file, const BatchArguments& arguments, std::vector<std::string>& lines) {
  RemoveDescriptionFiles();
  ExtractDescription(file);
  int n = ReadExtractedDescription(lines);
  RemoveDescriptionFiles();
  if (n < 0 && arguments.Has("--description")) {
    lines.assign(2, std::string());
    lines[1] = cp437::FromUtf8(arguments.Value("--description")).value_or(arguments.Value("--description"));
    n = 1;
  }
  return n < 0 ? 0 : n;
}

// One file; true when it was stored (and, with --move, its source deleted).
bool ImportOne(const std::string& word, const ImportTarget& target, const BatchArguments& arguments,
               const BatchOutput& out) {
  const auto file = DosPathOfFile(word);
  if (!file) {
    out.Finding(word + ": liegt auf keinem Laufwerk von DAVAZAD_DRIVES");
    return false;
  }
  std::vector<std::string> lines;
  const int n = Describe(*file, arguments, lines);
  if (n == 0) {
    out.Finding(word + ": keine Beschreibung im Archiv (--description TEXT gibt eine); nicht importiert");
    return false;
  }
  std::string copy;
  switch (StoreImportedFile(*file, target.downloadDirectory, target.fileListPath, lines, n, false, copy)) {
    case copy_result::kCopied: break;
    case copy_result::kTargetExists:
      out.Finding(word + ": befindet sich bereits in " + Shown(target.downloadDirectory) + "; übersprungen");
      return false;
    case copy_result::kDateFailed:
      out.Finding(word + ": Abbruch, Fehler im File-Datums-Bereich (schreibgeschützt?)");
      return false;
    default:
      out.Finding(word + ": nicht gefunden");
      return false;
  }
  out.Report(word + ": importiert als " + Shown(copy));
  const std::string command = BoxInfoCommand(copy, State.BoxInfoFileName);
  if (!command.empty()) RunCommandLine(command);
  if (arguments.Has("--move") && !WithFailureExpected(11, [&] { return DeleteFile(*file); })) {
    out.Finding(word + ": Ursprungs-File kann nicht gelöscht werden (CD-Laufwerk?)");
    return false;
  }
  return true;
}

}  // namespace

int RunImport(const BatchArguments& arguments, const BatchOutput& out) {
  if (arguments.words.size() < 2) {
    out.Error(arguments.command, "Area und Dateien? Hilfe: davazad import --help");
    return kBatchUsage;
  }
  int status = 0;
  const auto areas = BatchAreas(arguments, out, {arguments.words[0]}, status);
  if (!areas) return status;
  RecordFile table;
  OpenAreaTable(State.ProboDir, table);
  const AreaRecord record = ReadArea(table, (*areas)[0]);
  table.Close();
  const ImportTarget target{PathValue(record.FileListPath()), DirectoryValue(record.DownloadPath())};
  if (!UsableListPath(target.fileListPath) || !UsableDownloadPath(PathValue(record.DownloadPath()))) {
    out.Error(arguments.command, "Area " + arguments.words[0] + ": Laufwerk/Pfad der file.bbs oder der Files stimmt nicht");
    return kBatchFindings;
  }
  if (!WithFailureExpected([&] { return ProbeWritable(target.downloadDirectory); })) {
    out.Error(arguments.command, Shown(target.downloadDirectory) + " scheint wohl ein CD-Laufwerk zu sein");
    return kBatchFindings;
  }
  int refused = 0;
  for (std::size_t i = 1; i < arguments.words.size(); ++i)
    if (!ImportOne(arguments.words[i], target, arguments, out)) ++refused;
  return refused ? kBatchFindings : kBatchDone;
}
