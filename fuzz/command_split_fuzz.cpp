// Command lines: words hold no blank and are never empty; the redirection names
// no blank either, and every non-blank byte of the line ends up somewhere.
#include <cstddef>
#include <cstdint>
#include <string>

#include "command/command.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  CommandWords split = SplitCommandLine(line);
  std::size_t kept = split.outputFile.size();
  for (const std::string& word : split.words) {
    FUZZ_CHECK(!word.empty() && word.find_first_of(" \t") == std::string::npos);
    FUZZ_CHECK(word.find('>') == std::string::npos);
    kept += word.size();
  }
  FUZZ_CHECK(split.outputFile.find_first_of(" \t") == std::string::npos);
  std::size_t nonBlank = 0;
  for (char c : line) nonBlank += c != ' ' && c != '\t';
  FUZZ_CHECK(kept <= nonBlank);
  return 0;
}
