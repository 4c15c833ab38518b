// A small tmpfs disk mounted on a fresh temporary folder, for full-disk tests
// (needs root, as CI has; Usable() is false elsewhere and the test skips).
#pragma once

#include <sys/mount.h>

#include <string>

#include "support/headless.h"

class SmallDisk {
 public:
  explicit SmallDisk(const std::string& size) {
    mounted_ = ::mount("tmpfs", mountPoint_.Path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(mountPoint_.Path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Usable() const { return mounted_; }
  const std::string& Path() const { return mountPoint_.Path(); }
  std::string operator/(const std::string& name) const { return mountPoint_ / name; }

 private:
  TempDir mountPoint_;
  bool mounted_ = false;
};
