#include "features/areas/copy_file.h"

#include "features/areas/find_file.h"
#include "dos/dos_file_time.h"
#include "dos/dos_search.h"
#include "dos/dos_file.h"
#include "dos/dos_copy.h"
#include "dos/failure.h"
#include "screen/boxes.h"
#include "state/program_state.h"

// The copy is written under a private name and takes the target's name only when
// it is whole, dated and on disk; every early return leaves nothing new behind.
std::int16_t CopyFile(DosWorld& dos, const std::string& source, const std::string& target, WholeFileCopy::FolderFlush flush) {
  FindFileSearch find;
  if (FindFile(dos, find, source).empty()) return copy_result::kSourceMissing;
  // Hidden files and directories are not ordinary files, yet they occupy the name.
  if (!FindFile(dos, find, target).empty() || FileExists(dos, target) || DirectoryExists(dos, target))
    return copy_result::kTargetExists;

  DosFile in;
  WholeFileCopy out;
  // Failures here go to the failure path; they return only when the caller
  // expects them.
  if (!in.Open(dos, source, DosFile::kRead)) return copy_result::kSourceMissing;
  if (!out.Create(dos, target)) return copy_result::kTargetExists;
  if (!out.CopyFrom(in)) return copy_result::kDateFailed;

  DosFileTime time;
  if (!WithFailureExpected(dos, [&] { return in.GetTime(time); })) return copy_result::kDateFailed;
  const bool today = State.AskCopyDate == 1 && AskYesNo("Soll File-Datum", "auf heutiges Datum setzen ?", "");
  if (!today && !WithFailureExpected(dos, [&] { return out.File().SetTime(time); })) return copy_result::kDateFailed;
  switch (out.Place(flush)) {
    case WholeFileCopy::Placed::kPlaced: return copy_result::kCopied;
    // The name was taken while the copy was made (or while the question waited).
    case WholeFileCopy::Placed::kNameTaken: return copy_result::kTargetExists;
    default: return copy_result::kDateFailed;
  }
}
