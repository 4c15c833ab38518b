// Lines of a DOS text file, read in blocks of 4096 bytes.
#include "platform/dos_fs.h"

namespace {
constexpr std::size_t kBlock = 4096;
constexpr char kEndOfText = 0x1A;
}  // namespace

bool LineReader::Open(const std::string& dosPath) {
  buffer_.clear();
  pos_ = 0;
  ended_ = false;
  return file_.Open(dosPath, DosFile::kRead);
}

bool LineReader::Fill() {
  if (ended_ || !file_.IsOpen()) return false;
  buffer_.assign(kBlock, '\0');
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
    if (c != '\0') line += c;
  }
}
