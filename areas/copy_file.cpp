#include "areas/copy_file.h"

#include <vector>

#include "areas/find_file.h"
#include "platform/dos_fs.h"
#include "platform/failure.h"
#include "screen/boxes.h"
#include "state/program_state.h"

namespace {

// Large blocks keep the copy close to the host's own copy speed; the memory stays
// constant whatever the file size.
constexpr std::size_t kCopyBlock = 1 << 17;

// Closes both files and removes the unfinished copy. The removal may fail only
// quietly: a failure the caller expects is already signalled.
void Discard(DosFile& in, DosFile& out, const std::string& target) {
  in.Close();
  out.Close();
  WithFailureExpected([&] { return DeleteFile(target); });
}

}  // namespace

std::int16_t CopyFile(const std::string& source, const std::string& target) {
  if (FindFile(source).empty()) return copy_result::kSourceMissing;
  // Hidden files and directories are not ordinary files, yet they occupy the name.
  if (!FindFile(target).empty() || FileExists(target) || DirectoryExists(target))
    return copy_result::kTargetExists;

  DosFile in;
  DosFile out;
  // Failures here go to the failure path; they return only when the caller
  // expects them, and then nothing new is left behind.
  if (!in.Open(source, DosFile::kRead)) return copy_result::kSourceMissing;
  if (!out.Open(target, DosFile::kCreateNew)) return copy_result::kTargetExists;
  {
    std::vector<char> buffer(kCopyBlock);
    for (;;) {
      const std::size_t got = in.Read(buffer.data(), buffer.size());
      if (got == 0 && ExpectedFailure != -1) break;
      if (ExpectedFailure == -1 || !out.Write(buffer.data(), got)) {
        Discard(in, out, target);
        return copy_result::kDateFailed;
      }
    }
  }

  DosFileTime time;
  if (!WithFailureExpected([&] { return in.GetTime(time); })) {
    Discard(in, out, target);
    return copy_result::kDateFailed;
  }
  if (State.AskCopyDate == 1 &&
      AskYesNo("Soll File-Datum", "auf heutiges Datum setzen ?", "")) {
    in.Close();
    out.Close();
    return copy_result::kCopied;
  }
  if (!WithFailureExpected([&] { return out.SetTime(time); })) {
    Discard(in, out, target);
    return copy_result::kDateFailed;
  }
  in.Close();
  out.Close();
  return copy_result::kCopied;
}
