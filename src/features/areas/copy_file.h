// COPY: the copy that never overwrites, carries the modification time and
// appears under its name only whole and on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dos/dos_copy.h"
#include "dos/dos_identity.h"

struct DosWorld;

namespace copy_result {
inline constexpr std::int16_t kCopied = 0;
inline constexpr std::int16_t kSourceMissing = 1;
inline constexpr std::int16_t kTargetExists = 2;
inline constexpr std::int16_t kDateFailed = 3;
// The import save's own results beyond CopyFile's.
inline constexpr std::int16_t kCopyFailed = 4;    // the copy could not be made
inline constexpr std::int16_t kListFailed = 5;    // the list could not take the entry
inline constexpr std::int16_t kNotJournaled = 6;  // the run's journal could not take the copy; nothing was copied
}  // namespace copy_result

// Told the private copy's identity before anything is copied into it, so that
// a journal can name the copy before it takes the target's name; false stops the
// copy (it is removed, and CopyFile gives kDateFailed: copy failed and removed).
using CopyNote = std::function<bool(const FileIdentity& copy)>;

// The copy's date: the source's, or today's when the user says so (the import asks).
enum class CopyDate { kSource, kAskForToday };

// Copies source to target (full DOS paths). Results 0 to 3 as above. With
// kLater the target's folder is left for the caller to flush (FlushFolderOf).
std::int16_t CopyFile(DosWorld& dos, const std::string& source, const std::string& target,
                      CopyDate date = CopyDate::kSource,
                      WholeFileCopy::FolderFlush flush = WholeFileCopy::FolderFlush::kNow, const CopyNote& note = {});
// The same in two steps, into the folder whose names are at hand (target lies
// in it), so that many copies can be made first and placed together, their
// flushes meeting in few commits of the disk: whether the name is taken is asked
// of the names instead of the folder. MakeCopyInto gives kCopied when the copy
// is whole and dated (the source's date) under its private name in out;
// PlaceCopyInto gives it the target's name (results as CopyFile's) and tells the names.
class FolderNames;
std::int16_t MakeCopyInto(DosWorld& dos, const std::string& source, FolderNames& folder, const std::string& target,
                          WholeFileCopy& out);
std::int16_t PlaceCopyInto(WholeFileCopy& out, FolderNames& folder, const std::string& target,
                           WholeFileCopy::FolderFlush flush);
