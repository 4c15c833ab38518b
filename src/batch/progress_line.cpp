#include "batch/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

#include "dos/cp437.h"
#include "terminal/printed_line.h"

namespace {

constexpr auto kFirstAfter = std::chrono::milliseconds(500);
constexpr auto kRedrawAfter = std::chrono::milliseconds(250);

std::size_t TerminalColumns() {
  struct winsize size {};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// The line cut to fit: one column is left free, so the cursor never wraps. In a
// set other than UTF-8 every byte is a cell.
std::string Fitted(const std::string& line, std::size_t columns, bool utf8, std::size_t& cells) {
  std::size_t pos = 0;
  cells = 0;
  while (pos < line.size() && cells + 1 < columns) {
    if (utf8)
      cp437::DecodeUtf8(line, pos);
    else
      ++pos;
    ++cells;
  }
  return line.substr(0, pos);
}

}  // namespace

void ProgressLine::Start(bool quiet) {
  watched_ = !quiet && ::isatty(STDOUT_FILENO) && ::isatty(STDERR_FILENO) ? Watched::kYes : Watched::kNo;
  first_ = next_ = std::chrono::steady_clock::now() + kFirstAfter;
}

bool ProgressLine::Due(bool quiet, bool newStep) {
  if (watched_ == Watched::kUnknown) Start(quiet);
  if (watched_ == Watched::kNo) return false;
  const auto now = std::chrono::steady_clock::now();
  return watched_ == Watched::kYes && now >= (newStep ? first_ : next_);
}

void ProgressLine::Show(const std::string& text, const std::string& charset) {
  std::size_t cells = 0;
  const bool utf8 = charset == "UTF-8" || charset == "utf8";
  std::string line = "\r" + Fitted(PrintedLine(text, charset), TerminalColumns(), utf8, cells);
  // What is left of a longer line before goes under blanks.
  if (cells < columns_) line += std::string(columns_ - cells, ' ') + "\r" + line.substr(1);
  columns_ = cells;
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  next_ = std::chrono::steady_clock::now() + kRedrawAfter;
}

void ProgressLine::Clear() {
  if (columns_ == 0) return;
  const std::string blank = "\r" + std::string(columns_, ' ') + "\r";
  std::fwrite(blank.data(), 1, blank.size(), stderr);
  columns_ = 0;
}
