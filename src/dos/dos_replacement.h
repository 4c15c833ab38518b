// The safe rewrite of a file that others read: the new content goes into a new
// file in the same folder, which is flushed and renamed over the old one, and the
// folder is flushed after the rename; readers see the old file or the new one.
#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_identity.h"

struct DosWorld;

// Writes a file that others read through a new file in the same directory: the
// old file stays whole until Commit() flushes the new one and renames it over.
// Without Commit() the new file is removed. The new file gets the old one's owner,
// group and mode (the owner only where the system allows it), and a path that is a
// symbolic link is written through it: the link's target is replaced in its own
// folder and the link stays.
// The old file is replaced only while it is still the version that was read, so no
// other writer's work is lost: a file changed by someone else meanwhile stays as it
// is. By default the version is the one there at Open, and Commit fails with
// failure 75; a caller that names the version it read (KeepUnchangedSince) reads
// the file again instead: Commit then gives false with Changed() true and no failure.
// Lines another program appends to the old version between that check and the
// moment the new file takes the name are carried over to the end of the new one,
// also by a program that opened the old version before and writes into it after
// (the replacement waits until it closes it, up to ten seconds).
// A folder flush that fails after the rename is a failure of the Commit: the new
// file has its name, but it is not known to be on disk.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile();
  bool Open(DosWorld& dos, const std::string& dosPath, std::source_location where = std::source_location::current());
  // The version of the file the new one was made from, taken when it was read.
  void KeepUnchangedSince(const FileIdentity& identity) {
    expected_ = identity;
    rereads_ = true;
  }
  // True when the last Commit left the file alone because it had changed.
  bool Changed() const { return changed_; }
  bool Write(std::string_view bytes, std::source_location where = std::source_location::current());
  bool WriteGathered(const std::vector<std::string_view>& pieces,
                     std::source_location where = std::source_location::current());
  // Flushes the new file to disk without replacing anything yet: a set of files is
  // written and flushed whole before the first of them replaces its old file.
  bool Flush(std::source_location where = std::source_location::current());
  bool Commit(std::source_location where = std::source_location::current());
  // Commits and keeps the old file, byte for byte, as backupDosPath (replacing an
  // older backup): the old file gets the backup's name as a second link before the
  // new one takes its place, so there is always a whole file under both names.
  // Where the file system has no links, the old file is copied and flushed instead.
  bool CommitWithBackup(const std::string& backupDosPath, std::source_location where = std::source_location::current());
  void Abandon();
  DosFile& File() { return file_; }

 private:
  bool KeepBackup(const std::string& backupHost);
  // Gives up the new file when the target changed (failure 75 unless the caller
  // reads it again).
  bool RefuseWhenChanged();
  // Gives the flushed new file the target's name, carries over what another
  // program appended to the old version meanwhile, and flushes the directory.
  bool Publish();
  // Gives up the new file because the target changed: false (failure 75 unless
  // the caller reads it again).
  bool GiveUpChanged();
  class OldVersion;
  DosFile file_;
  std::string target_;
  std::string temporary_;
  FileIdentity expected_;
  bool rereads_ = false;
  bool changed_ = false;
};
