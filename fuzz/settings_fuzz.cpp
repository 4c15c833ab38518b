// Settings: any davazad.cfg gives settings without blanks at their ends, and a
// Hudson base that is the rounded leading number of line 3, or 0 outside the
// 16-bit range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/dos_lines.h"
#include "dos/dos_world.h"
#include "frame/settings.h"
#include "fuzz/fuzz_support.h"

namespace {

bool EndsClean(const std::string& text) {
  return text.empty() || (text.front() != ' ' && text.back() != ' ' && text.front() != '\0' && text.back() != '\0');
}

// The leading number by the C library: blanks, a sign, digits and a fraction.
bool ReferenceNumber(const std::string& text, std::int16_t& value) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  std::size_t j = i;
  if (text[j] == '+' || text[j] == '-') ++j;
  std::size_t digits = j;
  while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
  std::size_t wholeEnd = j;
  if (j < text.size() && text[j] == '.') {
    ++j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
  }
  // Long numbers would be rounded by the double itself before the check.
  if (j - digits > 15 || j == digits || (wholeEnd == digits && j == wholeEnd + 1)) return false;
  double number = std::strtod(text.substr(i, j - i).c_str(), nullptr);
  double rounded = std::nearbyint(number);  // to even, the default rounding
  value = rounded < -32768 || rounded > 32767 ? 0 : static_cast<std::int16_t>(rounded);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DosWorld& dos = FuzzWorld();
  const std::string text(reinterpret_cast<const char*>(data), size);
  FuzzFolder();
  Settings settings{.programDir = "C:\\"};
  const std::string path = WriteFuzzFile("davazad.cfg", text);
  FUZZ_CHECK(LoadSettings(dos, settings));
  // The file's first seven lines, as a text editor on this system sees them.
  std::vector<std::string> lines;
  LineReader reader;
  FUZZ_CHECK(reader.Open(dos, path, LineReader::LineEnds::kCarriageReturnOrLineFeed));
  for (std::string line; lines.size() < 7 && reader.Next(line);) lines.push_back(line);
  reader.Close();
  lines.resize(7);
  for (const std::string* value :
       {&settings.copyPath, &settings.boxInfoFileName, &settings.pictureViewer, &settings.externalEditor})
    FUZZ_CHECK(EndsClean(*value));
  FUZZ_CHECK(!settings.copyPath.empty());
  std::int16_t expected = 0;
  const std::string line3 = lines[2];
  if (ReferenceNumber(line3, expected)) FUZZ_CHECK(settings.hudsonBaseNumber == expected);

  // The same text as environment entries, one a line.
  std::string programDir, proboDir;
  ReadEnvironment(dos, lines, programDir, proboDir);
  FUZZ_CHECK(programDir.empty() || programDir.back() == '\\');
  FUZZ_CHECK(proboDir.empty() || proboDir.back() == '\\');
  return 0;
}
