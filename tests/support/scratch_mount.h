// A small file system of its own for one test: a tmpfs of a chosen size (to fill
// up) or a loop-mounted XFS image (which clones). Mounted on a fresh folder from
// mkdtemp and unmounted when the object goes. Needs root.
#pragma once

#include <string>

#include "support/headless.h"

class ScratchMount {
 public:
  enum Kind { kTmpfs, kXfs };
  // kTmpfs: size in KiB; kXfs: the image size in MiB (XFS needs at least 300).
  ScratchMount(Kind kind, int size);
  ~ScratchMount();
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;
  // false when the file system could not be made (no mkfs.xfs, no loop devices).
  bool Mounted() const { return mounted_; }
  const std::string& Path() const { return point_; }
  std::string operator/(const std::string& name) const { return point_ + "/" + name; }

 private:
  TempDir holder_;  // the image file and the mount point
  std::string point_;
  bool mounted_ = false;
};

// A folder made read-only for the object's life: a read-only bind mount over
// itself, as a CD or a write-protected medium would be. Needs root.
class ReadOnlyBind {
 public:
  explicit ReadOnlyBind(const std::string& folder);
  ~ReadOnlyBind();
  ReadOnlyBind(const ReadOnlyBind&) = delete;
  ReadOnlyBind& operator=(const ReadOnlyBind&) = delete;
  bool ReadOnly() const { return readOnly_; }

 private:
  std::string folder_;
  bool bound_ = false, readOnly_ = false;
};

// Fills the file system that holds path with the file path, to the last byte,
// then frees slack bytes of it again.
void FillDisk(const std::string& path, long slack = 0);

// Runs a command line through /bin/sh; true on exit status 0.
bool RunCommand(const std::string& commandLine);
