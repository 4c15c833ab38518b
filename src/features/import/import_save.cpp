#include "features/import/import_save.h"

#include "dos/cp437.h"
#include "dos/dos_copy.h"
#include "dos/dos_file.h"
#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "dos/run_journal.h"
#include "features/areas/copy_file.h"
#include "probo/file_list.h"
#include "screen/boxes.h"
#include "screen/form_editor.h"
#include "screen/text_screen.h"

namespace {

std::string NameOf(const std::string& file) { return file.substr(FindLast(file, "\\")); }

// A line of the list as every reader takes it back: a byte that would end the
// line or the text (CR, LF, Ctrl-Z) or be dropped (NUL) becomes a blank, and
// the line holds no more than the 160 characters the list carries, without
// trailing blanks.
std::string FittingListLine(std::string line) {
  for (char& c : line)
    if (c == '\r' || c == '\n' || c == '\x1a' || c == '\0') c = ' ';
  if (line.size() > kListLineWidth) line.resize(kListLineWidth);
  return TrimTrailingBlanks(line);
}

// The file-list entry: the name line (with its blank even when the first line is
// empty), then a "+" line for every further line that is not blank.
std::vector<std::string> ListEntry(const std::string& name, const std::vector<std::string>& lines, int n) {
  auto line = [&](int k) { return k < static_cast<int>(lines.size()) ? lines[k] : std::string(); };
  std::string first = FittingListLine(name + " " + line(1));
  if (first.size() <= name.size()) first = name + " ";
  std::vector<std::string> entry{first};
  for (int k = 2; k <= n; ++k) {
    const std::string text = FittingListLine("+" + line(k));
    if (text.size() > 1) entry.push_back(text);
  }
  return entry;
}

void DeleteSource(DosWorld& dos, const std::string& source) {
  if (WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, source); })) return;
  ScreenArray rows(kScreenArraySize, 0);
  SaveScreenRows(8, 16, rows);
  MessageBox(box_kind::kKeyOrFiveSeconds, "", " Löschen bei CD-Laufwerk "_dos, "geht ja wohl nicht...");
  RestoreScreenRows(8, 16, rows);
}

}  // namespace

std::string ImportedCopyPath(const std::string& file, const std::string& downloadDirectory) {
  std::string directory = CleanText(downloadDirectory);
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  return directory + "\\" + NameOf(file);
}

std::int16_t CopyImportedFile(DosWorld& dos, const std::string& file, const std::string& downloadDirectory,
                              bool askDate, std::string& target, WholeFileCopy::FolderFlush flush,
                              const CopyNote& note) {
  target = ImportedCopyPath(file, downloadDirectory);
  return CopyFile(dos, file, target, askDate ? CopyDate::kAskForToday : CopyDate::kSource, flush, note);
}

ImportStep ImportRecord(DosWorld& dos, const std::string& file, const std::string& target, const FileIdentity& copy,
                        const std::string& fileListPath, const std::vector<std::string>& entry, bool sourceGoes) {
  auto host = [&](const std::string& dosPath) { return HostPath(dos, dosPath).value_or(""); };
  return {host(file), host(target), copy, host(fileListPath), ListText(entry), sourceGoes};
}

std::vector<std::string> ImportListEntry(const std::string& file, const std::vector<std::string>& lines, int n) {
  return ListEntry(NameOf(file), lines, n);
}

std::int16_t StoreImportedFile(DosWorld& dos, const std::string& file, const std::string& downloadDirectory,
                               const std::string& fileListPath, const std::vector<std::string>& lines, int n,
                               bool askDate, std::string& target, const JournalOperation& operation) {
  const std::vector<std::string> entry = ListEntry(NameOf(file), lines, n);
  int noted = 0;
  const CopyNote note = [&](const FileIdentity& copy) {
    noted = NoteImports(
        dos, operation,
        {ImportRecord(dos, file, ImportedCopyPath(file, downloadDirectory), copy, fileListPath, entry, false)});
    return noted == 0;
  };
  std::int16_t result = copy_result::kSourceMissing;
  const bool copied = WithFailureExpected(dos, [&] {
    result = CopyImportedFile(dos, file, downloadDirectory, askDate, target, WholeFileCopy::FolderFlush::kNow, note);
    return true;
  });
  if (!copied && !noted) return copy_result::kCopyFailed;
  if (noted) {
    WithFailureExpected(dos, [&] { return FailedToNote(dos, noted); });
    return copy_result::kNotJournaled;
  }
  if (result != copy_result::kCopied) return result;
  if (WithFailureExpected(dos, [&] { return AppendListText(dos, fileListPath, entry); })) return result;
  // No copy stays without its entry.
  const FailureDetail cause = LastFailureDetail(dos);
  WithFailureExpected(dos, 11, [&] { return DeleteFile(dos, target); });
  RestoreFailureDetail(dos, cause);
  return copy_result::kListFailed;
}

int SaveImport(DosWorld& dos, std::string& file, const std::string& downloadDirectory, const std::string& fileListPath,
               std::vector<std::string>& lines, int n) {
  if (TrimLeadingBlanks(file).empty()) return kFormCommitted;

  std::string directory = CleanText(downloadDirectory);
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  const std::string name = NameOf(file);
  // The copy, its entry and the source's deletion are one operation of the
  // journal: a kill on the way leaves nothing the next start does not put right.
  JournalOperation operation;
  if (const int error = BeginOperation(dos, "import", operation)) {
    WithFailureExpected(dos, [&] { return FailedToNote(dos, error); });
    MessageBox(box_kind::kAnyKey, AbortLine(LastFailureDetail(dos).reason), "Kann das Journal davazad.jnl",
               "nicht schreiben.");
    return kFormTabOrNotStored;
  }
  std::string target;
  const std::int16_t stored =
      StoreImportedFile(dos, file, downloadDirectory, fileListPath, lines, n, true, target, operation);
  // A copy that did not stay or never came leaves nothing to finish; one whose
  // removal failed is left to the end of the run.
  if (stored != copy_result::kCopied && (stored != copy_result::kListFailed || !FileExists(dos, target)))
    EndOperation(dos, operation);
  switch (stored) {
    case copy_result::kCopied: break;
    case copy_result::kTargetExists:
      MessageBox(box_kind::kAnyKey, "File: " + name, "befindet bereits in", directory.substr(0, 36));
      return kFormTabOrNotStored;
    case copy_result::kDateFailed:
      MessageBox(box_kind::kAnyKey, "Abbruch !", "Fehler im File-Datums-Bereich!",
                 "Ist das File schreibgeschützt ?"_dos);
      return kFormTabOrNotStored;
    case copy_result::kCopyFailed:
      MessageBox(box_kind::kAnyKey, AbortLine(LastFailureDetail(dos).reason), "Kann das File nicht kopieren nach",
                 directory.substr(0, 36));
      return kFormTabOrNotStored;
    case copy_result::kListFailed:
      MessageBox(box_kind::kAnyKey, AbortLine(LastFailureDetail(dos).reason), "Kann die file.bbs der Ziel-Area",
                 "nicht schreiben.");
      return kFormTabOrNotStored;
    case copy_result::kNotJournaled:
      MessageBox(box_kind::kAnyKey, AbortLine(LastFailureDetail(dos).reason), "Kann das Journal davazad.jnl",
                 "nicht schreiben.");
      return kFormTabOrNotStored;
    default: MessageBox(box_kind::kAnyKey, "File: " + name, "nicht gefunden", ""); return kFormTabOrNotStored;
  }

  const std::string source = file;
  for (int k = 1; k <= n && k < static_cast<int>(lines.size()); ++k) lines[k].clear();

  // The source goes as the user asks; a kill before it was deleted has the next
  // start delete it. Without the note it stays, and so does the import.
  if (AskYesNo("", "Ursprungs-File löschen ?"_dos, "")) {
    if (const auto host = HostPath(dos, source); host && NoteSourceGoes(dos, operation, *host) == 0)
      DeleteSource(dos, source);
    else
      MessageBox(box_kind::kAnyKey, "Das Ursprungs-File bleibt:", "das Journal läßt sich nicht"_dos, "schreiben.");
  }
  EndOperation(dos, operation);

  file = target;
  return kFormCommitted;
}

int CommitImport(DosWorld& dos, std::string& file, const std::string& downloadDirectory,
                 const std::string& fileListPath, std::vector<std::string>& lines, int n) {
  if (TrimLeadingBlanks(file).empty()) return kFormCommitted;
  return SaveImport(dos, file, downloadDirectory, fileListPath, lines, n);
}
