// Files held back from their deletion, and the files a journal names by their
// host paths. A deletion that a list must follow (the delete pass, the source
// of a move) first only renames the file to an own name in its folder; it can
// come back until the list no longer names it, and goes for good after that.
#pragma once

#include <source_location>
#include <string>

#include "dos/dos_identity.h"

struct DosWorld;

// The host path of dosPath and a fresh own name beside it to hold it under (the
// folder noted in the journal, or with the next note when the hold's own note
// comes before the file is held); false after a failure (folder not noted, path on no drive).
enum class HeldPlaceNote { kNow, kWithTheHold };
bool PlanHold(DosWorld& dos, const std::string& dosPath, std::string& hostPath, std::string& heldHostPath,
              HeldPlaceNote note = HeldPlaceNote::kNow, std::source_location where = std::source_location::current());
// The read-only test of the folder of the files held one after another in one
// go: made for the first file of a folder and kept for the next ones.
struct HeldFolderTest {
  std::string folder;  // host path; empty before the first test
  bool readOnly = false;
};
// Holds the file at hostPath, the path PlanHold gave for dosPath (the one the
// journal names): refused as DeleteFile refuses (a folder, a read-only file or
// folder, a read-only medium), then renamed to heldHostPath. With folderTest the
// folder is tested once for a run of holds in it.
bool HoldFile(DosWorld& dos, const std::string& dosPath, const std::string& hostPath, const std::string& heldHostPath,
              HeldFolderTest* folderTest = nullptr, std::source_location where = std::source_location::current());
// Gives a held file its name back, never over a file that took the name
// meanwhile. 0 or the errno (ENOENT when nothing is held there).
int RestoreHeldFile(const std::string& heldHostPath, const std::string& hostPath);
// The held file goes. 0 or the errno (ENOENT when nothing is held there).
int ReleaseHeldFile(const std::string& heldHostPath);

// The identity of the file at a host path (links followed); exists false when missing.
FileIdentity IdentityOfHostFile(const std::string& hostPath);
// True when the two files hold the same bytes (both readable).
bool SameBytes(const std::string& hostPathA, const std::string& hostPathB);
// Removes the file at a host path; 0 or the errno.
int RemoveHostFile(const std::string& hostPath);
// Flushes the folder of a host path; 0 or the errno.
int FlushHostFolderOf(const std::string& hostPath);
