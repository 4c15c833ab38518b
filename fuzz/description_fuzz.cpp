// Description files (file_id.diz, desc.sdi): the import reads them with the line
// reader that ends a line at CR (with its LF) or at a lone LF, drops zero bytes and
// stops at Ctrl-Z; any file read that way gives exactly the lines of that rule.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/dos_lines.h"
#include "dos/dos_world.h"
#include "fuzz/fuzz_support.h"

namespace {

std::vector<std::string> ReferenceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\x1a') break;
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    if (c == '\0') continue;
    line += c;
    open = true;
  }
  if (open) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DosWorld& dos = FuzzWorld();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = WriteFuzzFile("file_id.diz", text);
  const std::vector<std::string> expected = ReferenceLines(text);

  LineReader reader;
  FUZZ_CHECK(reader.Open(dos, path, LineReader::LineEnds::kCarriageReturnOrLineFeed));
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line)) {
    FUZZ_CHECK(line.find_first_of(std::string("\r\n\x1a\0", 4)) == std::string::npos);
    lines.push_back(line);
    FUZZ_CHECK(lines.size() <= expected.size());
  }
  reader.Close();
  FUZZ_CHECK(lines == expected);
  return 0;
}
