// Lines of a DOS text file, read in blocks.
#include "platform/dos_fs.h"

#include <cstring>

namespace {
constexpr std::size_t kBlock = 64 * 1024;
constexpr char kEndOfText = 0x1A;
// Carriage return, Ctrl-Z and the zero byte: the bytes a line scan stops at.
constexpr char kSpecial[3] = {'\r', kEndOfText, '\0'};
}  // namespace

bool LineReader::Open(const std::string& dosPath) {
  buffer_.clear();
  pos_ = 0;
  ended_ = false;
  return file_.Open(dosPath, DosFile::kRead);
}

bool LineReader::Fill() {
  if (ended_ || !file_.IsOpen()) return false;
  buffer_.resize(kBlock);
  std::size_t got = file_.Read(buffer_.data(), kBlock);
  buffer_.resize(got);
  pos_ = 0;
  if (got == 0) ended_ = true;
  return got > 0;
}

bool LineReader::Next(std::string& line) {
  line.clear();
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) return !line.empty();  // a last line needs no end
    // Copy the plain run up to the next byte that means something.
    std::size_t stop = buffer_.size();
    for (char special : kSpecial) {
      const void* hit = std::memchr(buffer_.data() + pos_, special, stop - pos_);
      if (hit) stop = static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data());
    }
    line.append(buffer_, pos_, stop - pos_);
    pos_ = stop;
    if (pos_ >= buffer_.size()) continue;
    char c = buffer_[pos_++];
    if (c == kEndOfText) {
      ended_ = true;
      buffer_.clear();
      pos_ = 0;
      return !line.empty();  // a last line needs no end
    }
    if (c == '\r') {
      if (pos_ >= buffer_.size()) Fill();
      if (pos_ < buffer_.size() && buffer_[pos_] == '\n') ++pos_;
      return true;
    }
    // A zero byte is dropped.
  }
}
