#include "frame/settings.h"

#include <algorithm>
#include <string_view>

#include "dos/cp437.h"
#include "dos/dos_drives.h"
#include "dos/dos_lines.h"
#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/environment_entries.h"
#include "dos/wall_clock.h"

namespace {

// The directory of an entry's value: cleaned, with one "\" at the end. An empty
// value gives "\", the root of the current drive.
std::string DirectoryValue(const std::string& value) {
  std::string dir = CleanText(value);
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

// Host environment values are UTF-8; the program holds CP437. A value with a
// character CP437 lacks is kept as it is (such a folder cannot be named anyway).
std::string FromHostText(const std::string& text) {
  auto converted = cp437::FromUtf8(text);
  return converted ? *converted : text;
}

// A value that starts with "/" is a host path: it becomes the DOS path on the
// drive that holds it. Empty when no drive holds it.
std::string EntryValue(DosWorld& dos, const std::string& value) {
  const std::string text = CleanText(value);
  if (text.empty() || text[0] != '/') return FromHostText(value);
  return DosPathOfHostPath(dos, text).value_or("");
}

// The value of the entry NAME= (the name in any ASCII case); false when it is another entry.
bool EntryNamed(std::string_view entry, std::string_view name, std::string_view& value) {
  if (entry.size() <= name.size() || entry[name.size()] != '=') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = entry[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != name[i]) return false;
  }
  value = entry.substr(name.size() + 1);
  return true;
}

// The directories of one entry, when it is "ZEP=" or "PB=".
void ReadDirectoryEntry(DosWorld& dos, std::string_view entry, std::string& programDir, std::string& proboDir) {
  std::string_view value;
  if (EntryNamed(entry, "ZEP", value)) programDir = DirectoryValue(EntryValue(dos, std::string(value)));
  if (EntryNamed(entry, "PB", value)) proboDir = DirectoryValue(EntryValue(dos, std::string(value)));
}

std::optional<std::string> EntryPathProblem(DosWorld& dos, std::string_view entry) {
  std::string_view value;
  for (const char* name : {"PB", "ZEP"}) {
    if (!EntryNamed(entry, name, value)) continue;
    const std::string text = CleanText(value);
    if (!text.empty() && text[0] == '/' && !DosPathOfHostPath(dos, text))
      return std::string(name) + "=" + text + " liegt auf keinem Laufwerk von DAVAZAD_DRIVES";
  }
  return std::nullopt;
}

}  // namespace

void ReadEnvironment(DosWorld& dos, const std::vector<std::string>& entries, std::string& programDir,
                     std::string& proboDir) {
  for (const std::string& entry : entries) {
    if (entry.empty()) break;
    ReadDirectoryEntry(dos, entry, programDir, proboDir);
  }
}

void ReadEnvironmentInto(DosWorld& dos, std::string& programDir, std::string& proboDir) {
  VisitEnvironmentEntries([&](std::string_view entry) {
    ReadDirectoryEntry(dos, entry, programDir, proboDir);
    return true;
  });
}

std::optional<std::string> EnvironmentPathProblem(DosWorld& dos, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    if (entry.empty()) break;
    if (auto problem = EntryPathProblem(dos, entry)) return problem;
  }
  return std::nullopt;
}

std::optional<std::string> EnvironmentPathProblem(DosWorld& dos) {
  std::optional<std::string> problem;
  VisitEnvironmentEntries([&](std::string_view entry) { return !(problem = EntryPathProblem(dos, entry)); });
  return problem;
}

std::int16_t LeadingNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };

  // The whole part saturates far above the 16-bit range, so no digit string can overflow.
  constexpr long long kBeyondRange = 1'000'000;
  long long whole = 0;
  bool anyDigit = false;
  for (; isDigit(i); ++i) {
    anyDigit = true;
    whole = std::min(kBeyondRange, whole * 10 + (text[i] - '0'));
  }
  // The fraction only matters as below, exactly at, or above one half.
  int half = -1;  // -1 below, 0 exactly one half, 1 above
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (isDigit(i)) {
      anyDigit = true;
      int first = text[i++] - '0';
      bool restNonZero = false;
      for (; isDigit(i); ++i) restNonZero = restNonZero || text[i] != '0';
      half = first > 5 ? 1 : first < 5 ? -1 : (restNonZero ? 1 : 0);
    }
  }
  if (!anyDigit) return 0;
  if (half > 0 || (half == 0 && whole % 2 == 1)) ++whole;
  long long value = negative ? -whole : whole;
  if (value < -32768 || value > 32767) return 0;
  return static_cast<std::int16_t>(value);
}

bool LoadSettings(DosWorld& dos, Settings& settings) {
  std::string path = settings.programDir + kConfigFileName;
  // The search (with its failure reports) only where the file is not plainly there.
  if (!OrdinaryFileExists(dos, path) && !FileExists(dos, path)) return false;

  // Only the first seven lines are read.
  LineReader reader;
  if (!reader.Open(dos, path, LineReader::LineEnds::kCarriageReturnOrLineFeed))
    return false;  // reached only when the failure was expected
  std::vector<std::string> values(8);
  std::string line;
  for (int n = 1; n <= 7 && reader.Next(line); ++n) values[n] = line;
  reader.Close();

  std::string copyPath = CleanTextInPlace(values[1]);
  if (copyPath.empty()) {
    copyPath = CurrentDrive(dos) + CurrentDirectory(dos);
    if (copyPath.back() != '\\') copyPath += '\\';
  }
  settings.copyPath = copyPath;
  settings.boxInfoFileName = CleanText(values[2]);
  settings.hudsonBaseNumber = LeadingNumber(values[3]);
  settings.pictureViewer = CleanText(values[4]);
  settings.externalEditor = CleanText(values[5]);
  return true;
}

bool ReadSettings(DosWorld& dos, Settings& settings) {
  settings.todayText = TodayText();
  ReadEnvironmentInto(dos, settings.programDir, settings.proboDir);
  return LoadSettings(dos, settings);
}

void TakeOverSetupForm(std::vector<std::string> values, Settings& settings, std::string& workCopyPath) {
  std::string copyPath = CleanTextInPlace(values[1]);
  if (!copyPath.empty()) workCopyPath = UpperAscii(copyPath);
  settings.boxInfoFileName = CleanTextInPlace(values[2]);
  settings.hudsonBaseNumber = LeadingNumber(values[3]);
  settings.pictureViewer = CleanTextInPlace(values[4]);
  settings.externalEditor = CleanTextInPlace(values[5]);
}
