#include "features/import/description.h"

#include <vector>

#include "command/command.h"
#include "dos/dos_file.h"
#include "dos/dos_lines.h"
#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/own_files.h"
#include "features/import/import_save.h"
#include "probo/file_list.h"
#include "screen/boxes.h"
#include "screen/text_screen.h"

namespace {

const std::string kDizName = "file_id.diz";
const std::string kSdiName = "desc.sdi";

constexpr int kFirstDescriptionRow = 12;
constexpr int kDescriptionColumn = 19;
constexpr int kShownLines = 7;
constexpr std::size_t kShownWidth = 40;

// Reads the description file's lines. A line ends at CR (with its LF); a lone LF
// also ends one, so that a description written on another system does not carry
// line feeds into the file list, where they would split its lines. Each line is
// cut to the file list's line width: the list cannot hold more of it.
int ReadDescriptionLines(DosWorld& dos, const std::string& path, std::vector<std::string>& values) {
  LineReader reader;
  if (!reader.Open(dos, path, LineReader::LineEnds::kCarriageReturnOrLineFeed)) return 0;
  int n = 0;
  std::string line;
  while (n < kMaxDescriptionLines && reader.Next(line, kListLineWidth)) values[++n] = line;
  reader.Close();
  return n;
}

}  // namespace

void RemoveDescriptionFiles(DosWorld& dos, const std::string& programDir) {
  for (const std::string& name : {kDizName, kSdiName}) {
    const std::string path = programDir + name;
    if (!FileExists(dos, path)) continue;
    RunCommandLine(dos, "attrib -R " + path + " >NUL");
    DeleteFile(dos, path);
  }
}

std::string ArchiveKindOf(const std::string& file) {
  const std::string upper = UpperAscii(file);
  for (const char* kind : {"arj", "zip", "lzh"})
    if (upper.find("." + UpperAscii(kind)) != std::string::npos) return kind;
  return "";
}

void ExtractDescription(DosWorld& dos, const std::string& file, const std::string& programDir) {
  const std::string kind = ArchiveKindOf(file);
  const bool lzh = kind == "lzh";
  std::string command;
  if (kind == "arj")
    command = "arj e " + file + " " + programDir + " file_id.diz desc.sdi >nul";
  else if (kind == "zip")
    command = "pkunzip " + file + " " + programDir + " file_id.diz desc.sdi >nul";
  else if (lzh)
    command = "lha e " + file + " " + programDir + " file_id.diz desc.sdi >nul";
  else
    return;

  // The archiver makes both under fixed names; should this run die before it
  // removes them, the next start does. Names that cannot be noted are not made:
  // the description is typed then, and the user is told why.
  for (const std::string& name : {kDizName, kSdiName}) {
    const auto host = HostPath(dos, programDir + name);
    if (!host) return;
    if (NoteFixedNameFile(dos, *host) != 0) {
      MessageBox(box_kind::kAnyKey, "Kann das Journal davazad.jnl", "nicht schreiben: die Beschreibung",
                 "wird nicht ausgepackt.");
      return;
    }
  }

  ScreenArray screen(kScreenArraySize, 0);
  SaveScreenRows(1, 25, screen);
  if (lzh) {
    // The LZH archiver writes its progress onto the screen; it gets a clear band.
    SetColour(7, 0);
    for (int row = 11; row <= 15; ++row) {
      MoveCursor(row, 1);
      PutText(std::string(80, ' '));
    }
    MoveCursor(10, 1);
  }
  RunCommandLine(dos, command);
  RestoreScreenRows(1, 25, screen);
}

int ReadDescriptionFile(DosWorld& dos, const std::string& path, std::vector<std::string>& values) {
  if (!FileExists(dos, path)) return -1;
  return ReadFoundDescriptionFile(dos, path, values);
}

int ReadFoundDescriptionFile(DosWorld& dos, const std::string& path, std::vector<std::string>& values) {
  values.assign(kMaxDescriptionLines + 1, std::string());
  return ReadDescriptionLines(dos, path, values);
}

int ReadExtractedDescription(DosWorld& dos, const std::string& programDir, std::vector<std::string>& values) {
  const std::string dizPath = programDir + kDizName;
  return ReadDescriptionFile(dos, FileExists(dos, dizPath) ? dizPath : programDir + kSdiName, values);
}

bool TakeDescription(DosWorld& dos, std::string& file, const std::string& programDir,
                     const std::string& downloadDirectory, const std::string& fileListPath, int& outcome) {
  std::vector<std::string> lines;
  const int n = ReadExtractedDescription(dos, programDir, lines);
  if (n < 0) return false;

  SetColour(0, 7);
  for (int i = 1; i <= kShownLines; ++i) {
    MoveCursor(kFirstDescriptionRow + i - 1, kDescriptionColumn);
    PutText(lines[i].substr(0, kShownWidth));
  }

  outcome = CommitImport(dos, file, downloadDirectory, fileListPath, lines, n);
  RemoveDescriptionFiles(dos, programDir);
  return true;
}
