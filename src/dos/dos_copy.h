// Whole-file copies: a copy that appears under its name whole or not at all,
// with the kernel doing the work where it can.
#pragma once

#include <source_location>
#include <string>

#include "dos/dos_file.h"

struct DosWorld;

// It is written to a private file in the target's folder, flushed, and takes the
// target's name only if nothing has taken that name meanwhile; the folder is
// flushed before Place returns, so a crash never leaves a short file under the
// target's name. The private file goes on every failure and when the object goes
// without Place.
class WholeFileCopy {
 public:
  enum class Placed { kPlaced, kNameTaken, kFailed };
  WholeFileCopy() = default;
  WholeFileCopy(const WholeFileCopy&) = delete;
  WholeFileCopy& operator=(const WholeFileCopy&) = delete;
  ~WholeFileCopy() { Abandon(); }
  // Creates the private file beside targetDosPath (which must not exist yet).
  bool Create(DosWorld& dos, const std::string& targetDosPath,
              std::source_location where = std::source_location::current());
  // The same where the target's host path is known already (FolderNames).
  bool CreateAt(DosWorld& dos, const std::string& targetHostPath, const std::string& targetDosPath,
                std::source_location where = std::source_location::current());
  // Copies all of source into the private file: as a clone that shares the
  // source's blocks where the file system can, else by the kernel's own copy,
  // else block by block.
  bool CopyFrom(const DosFile& source, std::source_location where = std::source_location::current());
  // The private file, open for writing (its time can be set).
  DosFile& File() { return file_; }
  // Flushes the file, gives it the target's name and flushes the folder.
  // kNameTaken: something has the name now; it is left alone. kFailed: reported.
  // With kLater the folder is not flushed: a caller placing many copies in one
  // folder flushes it once (FlushFolderOf) before anything names them.
  enum class FolderFlush { kNow, kLater };
  Placed Place(FolderFlush flush = FolderFlush::kNow, std::source_location where = std::source_location::current());
  void Abandon();

 private:
  DosFile file_;
  std::string target_;
  std::string temporary_;
};
