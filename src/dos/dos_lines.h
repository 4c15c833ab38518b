// The lines of a DOS text file: a line ends at CR, a LF directly after the CR
// belongs to the line end, zero bytes are dropped, Ctrl-Z ends the text, and the
// last line needs no line end. The file is streamed in blocks.
#pragma once

#include <source_location>
#include <string>

#include "dos/dos_file.h"
#include "dos/dos_identity.h"

struct DosWorld;

class LineReader {
 public:
  // Text that people edit on this system (settings, descriptions) may end its lines
  // with a lone LF as well; file lists keep the CR rule byte for byte.
  enum class LineEnds { kCarriageReturn, kCarriageReturnOrLineFeed };
  bool Open(DosWorld& dos, const std::string& dosPath, LineEnds ends = LineEnds::kCarriageReturn,
            std::source_location where = std::source_location::current());
  // False at the end. A line longer than maxLength keeps its first maxLength
  // bytes; the rest of it is read past, so that no line can fill the memory.
  bool Next(std::string& line, std::size_t maxLength = std::string::npos);
  // The same, with raw set to the line's bytes as they lie in the file (zero bytes
  // and line end included). At the end raw holds the bytes read after the last
  // line (zero bytes), and Rest() gives what follows: a Ctrl-Z and everything after it.
  bool Next(std::string& line, std::string& raw);
  std::string Rest();
  // The version of the file being read.
  FileIdentity Identity() const { return file_.Identity(); }
  void Close() { file_.Close(); }

 private:
  bool Fill();
  bool NextLine(std::string& line, std::string* raw, std::size_t maxLength);
  DosFile file_;
  std::string buffer_;
  std::string rest_;  // from the Ctrl-Z on, as far as it was read
  std::size_t pos_ = 0;
  bool ended_ = false;
  bool lineFeedEnds_ = false;
  std::size_t block_ = 0;  // the size of the next read
};
