#include "support/scratch_mount.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

bool RunCommand(const std::string& commandLine) { return std::system(commandLine.c_str()) == 0; }

void FillDisk(const std::string& path, long slack) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0) << path;
  const std::string block(4096, 'f');
  off_t size = 0;
  for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) size += n;
  if (slack > 0) {
    ASSERT_EQ(::ftruncate(fd, size > slack ? size - slack : 0), 0);
  }
  ::close(fd);
}

ScratchMount::ScratchMount(Kind kind, int size) : point_(holder_ / "mnt") {
  std::filesystem::create_directory(point_);
  if (kind == kTmpfs) {
    const std::string options = "size=" + std::to_string(size) + "k";
    mounted_ = ::mount("tmpfs", point_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    return;
  }
  const std::string image = holder_ / "xfs.img";
  // The && chain stops at the first failure, so mounted_ is true only if all three commands
  // succeed.
  mounted_ = RunCommand("truncate -s " + std::to_string(size) + "M '" + image + "' && mkfs.xfs -q '" + image +
                        "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + point_ + "' 2>/dev/null");
}

ScratchMount::~ScratchMount() {
  // A busy mount is detached instead, before holder_ removes the folder.
  if (mounted_ && ::umount2(point_.c_str(), 0) != 0) ::umount2(point_.c_str(), MNT_DETACH);
}

ReadOnlyBind::ReadOnlyBind(const std::string& folder) : folder_(folder) {
  bound_ = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
  readOnly_ = bound_ && ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

ReadOnlyBind::~ReadOnlyBind() {
  if (bound_) ::umount2(folder_.c_str(), MNT_DETACH);
}
