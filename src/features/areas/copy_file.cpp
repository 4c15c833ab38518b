#include "features/areas/copy_file.h"

#include "dos/dos_copy.h"
#include "dos/dos_file.h"
#include "dos/dos_file_time.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "dos/folder_names.h"
#include "features/areas/find_file.h"
#include "screen/boxes.h"

namespace {

// The copy from the open source into the created private file, dated (today's
// date when the user is asked and says so).
bool CopyAndDate(DosWorld& dos, DosFile& in, WholeFileCopy& out, CopyDate date) {
  if (!out.CopyFrom(in)) return false;
  DosFileTime time;
  if (!WithFailureExpected(dos, [&] { return in.GetTime(time); })) return false;
  const bool today = date == CopyDate::kAskForToday && AskYesNo("Soll File-Datum", "auf heutiges Datum setzen ?", "");
  return today || WithFailureExpected(dos, [&] { return out.File().SetTime(time); });
}

std::int16_t Place(WholeFileCopy& out, WholeFileCopy::FolderFlush flush) {
  switch (out.Place(flush)) {
    case WholeFileCopy::Placed::kPlaced: return copy_result::kCopied;
    // The name was taken while the copy was made (or while the question waited).
    case WholeFileCopy::Placed::kNameTaken: return copy_result::kTargetExists;
    default: return copy_result::kDateFailed;
  }
}

}  // namespace

// The copy is written under a private name and takes the target's name only when
// it is whole, dated and on disk; every early return leaves nothing new behind.
std::int16_t CopyFile(DosWorld& dos, const std::string& source, const std::string& target, CopyDate date,
                      WholeFileCopy::FolderFlush flush, const CopyNote& note) {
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
  if (note && !note(out.File().Identity())) return copy_result::kDateFailed;
  if (!CopyAndDate(dos, in, out, date)) return copy_result::kDateFailed;
  return Place(out, flush);
}

namespace {
std::string NameIn(const std::string& target) { return target.substr(FindLast(target, "\\")); }
}  // namespace

std::int16_t MakeCopyInto(DosWorld& dos, const std::string& source, FolderNames& folder, const std::string& target,
                          WholeFileCopy& out) {
  FindFileSearch find;
  if (FindFile(dos, find, source).empty()) return copy_result::kSourceMissing;
  const std::string name = NameIn(target);
  if (folder.Holds(name)) return copy_result::kTargetExists;
  DosFile in;
  if (!in.Open(dos, source, DosFile::kRead)) return copy_result::kSourceMissing;
  if (!out.CreateAt(dos, folder.HostPathOf(name), target)) return copy_result::kTargetExists;
  return CopyAndDate(dos, in, out, CopyDate::kSource) ? copy_result::kCopied : copy_result::kDateFailed;
}

std::int16_t PlaceCopyInto(WholeFileCopy& out, FolderNames& folder, const std::string& target,
                           WholeFileCopy::FolderFlush flush) {
  const std::int16_t result = Place(out, flush);
  // Placed, or the name taken by someone else meanwhile: the folder holds it now.
  if (result == copy_result::kCopied || result == copy_result::kTargetExists) folder.Add(NameIn(target));
  return result;
}
