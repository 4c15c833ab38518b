// Lines of a DOS text file, read in blocks.
#include "dos/dos_lines.h"

#include "dos/dos_file.h"
#include "dos/failure.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kBlock = 64 * 1024;
// The first read is one page: most texts read this way are a few lines long, and
// memory that is never filled is never touched. Every further read is larger.
constexpr std::size_t kFirstBlock = 4096;
constexpr char kEndOfText = 0x1A;
// Carriage return, Ctrl-Z and the zero byte: the bytes a line scan stops at.
// (and the line feed where it ends lines too).
constexpr char kSpecial[4] = {'\r', '\n', kEndOfText, '\0'};
}  // namespace

bool LineReader::Open(DosWorld& dos, const std::string& dosPath, LineEnds ends, std::source_location where) {
  CallSite site(dos, where, "Öffnen", dosPath);
  buffer_.clear();
  rest_.clear();
  pos_ = 0;
  ended_ = false;
  lineFeedEnds_ = ends == LineEnds::kCarriageReturnOrLineFeed;
  block_ = kFirstBlock;
  return file_.Open(dos, dosPath, DosFile::kRead);
}

bool LineReader::Fill() {
  if (ended_ || !file_.IsOpen()) return false;
  buffer_.resize(block_);
  std::size_t got = file_.Read(buffer_.data(), block_);
  buffer_.resize(got);
  // A read stops short only at the end of the file (or at a failure): a further
  // read would find nothing.
  if (got < block_) ended_ = true;
  block_ = std::min(block_ * 4, kBlock);
  pos_ = 0;
  return got > 0;
}

bool LineReader::Next(std::string& line, std::size_t maxLength) { return NextLine(line, nullptr, maxLength); }

bool LineReader::Next(std::string& line, std::string& raw) { return NextLine(line, &raw, std::string::npos); }

bool LineReader::NextLine(std::string& line, std::string* raw, std::size_t maxLength) {
  line.clear();
  if (raw) raw->clear();
  bool any = false;  // a line cut to nothing is still a line
  for (;;) {
    if (pos_ >= buffer_.size() && !Fill()) return any;  // a last line needs no end
    // Copy the plain run up to the next byte that means something.
    std::size_t stop = buffer_.size();
    for (char special : kSpecial) {
      if (special == '\n' && !lineFeedEnds_) continue;
      const void* hit = std::memchr(buffer_.data() + pos_, special, stop - pos_);
      if (hit) stop = static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data());
    }
    if (stop > pos_) any = true;
    if (line.size() < maxLength) line.append(buffer_, pos_, std::min(stop - pos_, maxLength - line.size()));
    if (raw) raw->append(buffer_, pos_, stop - pos_);
    pos_ = stop;
    if (pos_ >= buffer_.size()) continue;
    char c = buffer_[pos_];
    if (c == kEndOfText) {
      ended_ = true;
      rest_.assign(buffer_, pos_);
      buffer_.clear();
      pos_ = 0;
      return any;  // a last line needs no end
    }
    ++pos_;
    if (raw) raw->push_back(c);
    if (c == '\r') {
      if (pos_ >= buffer_.size()) Fill();
      if (pos_ < buffer_.size() && buffer_[pos_] == '\n') {
        ++pos_;
        if (raw) raw->push_back('\n');
      }
      return true;
    }
    if (c == '\n') return true;  // only found where a lone line feed ends a line
    // A zero byte is dropped.
  }
}

std::string LineReader::Rest() {
  std::string rest = std::move(rest_);
  rest_.clear();
  rest.append(buffer_, std::min(pos_, buffer_.size()));
  buffer_.clear();
  pos_ = 0;
  if (!file_.IsOpen()) return rest;
  std::string block(kBlock, '\0');
  for (;;) {
    std::size_t got = file_.Read(block.data(), block.size());
    if (got == 0) break;
    rest.append(block, 0, got);
  }
  return rest;
}
