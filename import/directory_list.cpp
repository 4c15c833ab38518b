#include "import/directory_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/dos_keys.h"
#include "platform/dos_text.h"
#include "screen/text_screen.h"
#include "state/program_state.h"

namespace {

constexpr char kDriveLimitFile[] = "dsreq.lwk";
constexpr int kDefaultDriveLimit = 12;
// A DOS 8.3 name takes at most 12 characters, so a blank always separates it from the size. With
// the 27 characters of FormatFileEntry a file row is 40 wide.
constexpr int kFileNameColumns = 13;
constexpr int kDirectoryEntryWidth = 31;
constexpr int kDriveEntryBlanks = 40;

std::string TwoDigits(int value) { return LeadingZeros(value, 2); }

// A file that is missing or cannot be opened gives 12. The lines are joined with "\n" again
// because DriveLimitOf needs the separator: "1" above "2" must not become 12.
int ReadDriveLimit() {
  if (!FileExists(kDriveLimitFile)) return kDefaultDriveLimit;
  LineReader reader;
  if (!reader.Open(kDriveLimitFile)) return kDefaultDriveLimit;
  std::string text, line;
  while (reader.Next(line)) text += line + "\n";
  return DriveLimitOf(text);
}

// The highest existing drive from limit down to C:, else B:.
int ProbeDrives(int limit) {
  // Searching downwards makes gaps harmless: with C: and F: present and a limit of 12 the result
  // is 6. A limit of 1 or 2 skips the loop and still gives 2.
  for (int d = limit; d >= 3; --d)
    if (DriveExists(d)) return d;
  return 2;
}

bool StartsWithDot(const std::string& name) { return !name.empty() && name[0] == '.'; }

}  // namespace

// The last usable number wins, not the largest: "8,5,0,x" gives 5, since 0 and x leave the limit
// as it was.
int DriveLimitOf(const std::string& text) {
  int limit = 0;
  std::size_t start = 0;
  // With <= a start at the very end still gets a pass with an empty token, which changes nothing.
  // The pass that reaches the end sets start to size + 1 and so ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(",\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string token = CleanText(text.substr(start, end - start));
    const bool negative = !token.empty() && token[0] == '-';
    const std::string digits = token.substr(!token.empty() && (token[0] == '-' || token[0] == '+') ? 1 : 0);
    // "+5" counts as 5; "-5", "5a" and a lone sign are passed over.
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && !negative) {
      // The clamp works at each digit, so value * 10 cannot overflow and the result fits an int.
      long long value = 0;
      // Long digit runs are clamped: no drive lies that far anyway.
      for (char c : digits) value = std::min(value * 10 + (c - '0'), 1000000LL);
      if (value > 0) limit = static_cast<int>(value);
    }
    start = end + 1;
  }
  return limit > 0 ? limit : kDefaultDriveLimit;
}

// The date word holds the day in bits 0 to 4, the month in 5 to 8 and the years since 1980 above
// them: 0x2A6F gives 15, 3 and 21, shown as 15.03.01. The time word 0x6D40 gives 13:42; its
// seconds are not shown.
std::string FormatFileEntry(const FoundEntry& entry) {
  const int day = entry.dosDate & 0x1F;
  const int month = (entry.dosDate >> 5) & 0x0F;
  const int year = 1980 + (entry.dosDate >> 9);
  const int hours = entry.dosTime >> 11;
  const int minutes = (entry.dosTime >> 5) & 0x3F;
  char size[32];
  std::snprintf(size, sizeof size, "%10llu", static_cast<unsigned long long>(entry.size));
  return std::string(size) + "  " + TwoDigits(day) + "." + TwoDigits(month) + "." + TwoDigits(year % 100) + "  " +
         TwoDigits(hours) + ":" + TwoDigits(minutes);
}

void ReadDirectory(std::string& path, const std::string& mask, std::vector<std::string>& directoryList,
                   std::vector<std::string>& fileList, int& directoryCount, int& fileCount) {
  directoryList.clear();
  fileList.clear();

  // Numbers without a drive below the highest one get a row too, so row d of the directory list
  // stands for drive d until the list is sorted.
  const int drives = ProbeDrives(ReadDriveLimit());
  for (int d = 1; d <= drives; ++d)
    directoryList.push_back(std::string(1, static_cast<char>('A' + d - 1)) + ":" +
                            std::string(kDriveEntryBlanks, ' '));

  // "C:" stays as it is, because "C:\" would mean the root instead of the drive's current
  // directory.
  if (!path.empty() && path.back() != ':' && path.back() != '\\') path += "\\";

  // The directory search also returns the ordinary files; with the mask "*.*" they
  // are exactly the files of the second search, so one pass over the folder does.
  const bool filesFromFirstSearch = mask == "*.*";
  auto addFile = [&](const FoundEntry& e) {
    if (e.attribute & (attr::kDirectory | attr::kHidden | attr::kSystem | attr::kVolume)) return;
    fileList.push_back(PadOrCut(e.name, kFileNameColumns) + FormatFileEntry(e));
  };

  DirectorySearch search;
  std::vector<std::string> directories;
  bool notRoot = false;
  for (bool found = search.First(path + "????????.???", attr::kDirectory); found; found = search.Next()) {
    const FoundEntry& e = search.Entry();
    // "." and ".." are found in subdirectories but not in a root, so they tell whether there is a
    // parent. Both end here and together yield a single ".." row.
    if (StartsWithDot(e.name)) {
      notRoot = true;
      continue;
    }
    if (e.attribute & attr::kDirectory)
      directories.push_back(PadOrCut(CutAtNul(e.name), kDirectoryEntryWidth));
    else if (filesFromFirstSearch)
      addFile(e);
  }
  if (notRoot) directoryList.push_back("..");
  directoryList.insert(directoryList.end(), directories.begin(), directories.end());
  directoryCount = static_cast<int>(directoryList.size());

  if (!filesFromFirstSearch) {
    DirectorySearch files;
    for (bool found = files.First(path + mask, attr::kArchive); found; found = files.Next()) addFile(files.Entry());
  }
  fileCount = static_cast<int>(fileList.size());
}

void SortEntries(std::vector<std::string>& list, int count) {
  count = std::min<int>(count, static_cast<int>(list.size()));
  // entry(j) is list[j - 1]
  for (int gap = count / 2; gap > 0; gap /= 2) {
    for (int i = gap; i <= count - 1; ++i) {
      for (int j = i - gap + 1; j >= 1; j -= gap) {
        if (list[j - 1] <= list[j + gap - 1]) break;
        std::swap(list[j - 1], list[j + gap - 1]);
      }
    }
  }
}

std::string PickEntry(const std::vector<std::string>& list, int count, int top, int bottom, int column,
                      int width, int foreground, int background, int barForeground, int barBackground,
                      PickVariant variant) {
  const int visible = bottom - top + 1;
  auto entry = [&](int i) -> std::string {
    return i >= 1 && i <= static_cast<int>(list.size()) ? list[i - 1] : std::string();
  };
  auto lastPage = [&] { return std::max(1, count - visible + 1); };
  int first = 1;
  int highlighted = 1;

  auto draw = [&] {
    SetCursorVisible(0);
    SetColour(foreground, background);
    for (int i = first; i <= first + visible - 1 && i <= count; ++i) {
      MoveCursor(top + i - first, column);
      PutText(" " + PadOrCut(entry(i), width) + " ");
    }
    SetColour(barForeground, barBackground);
    MoveCursor(top + highlighted - first, column);
    PutText(std::string(width + 2, ' '));
    MoveCursor(top + highlighted - first, column + 1);
    PutText(entry(highlighted).substr(0, width));
  };

  if (variant == PickVariant::kFileList) State.LastListKey = list_key::kNone;
  for (;;) {
    draw();
    const int last = first + visible - 1;
    const std::string key = GetKey();
    const int code = ScanCodeOf(key);
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])) &&
        static_cast<unsigned char>(key[0]) < 128) {
      const char wanted = UpperAscii(key)[0];
      auto matches = [&](int i) {
        std::string e = entry(i);
        return !e.empty() && e[0] == wanted;
      };
      int found = 0;
      for (int i = highlighted + 1; i <= count && !found; ++i)
        if (matches(i)) found = i;
      for (int i = 1; i <= highlighted && !found; ++i)
        if (matches(i)) found = i;
      if (found) {
        highlighted = found;
        if (found < first || found > last) first = std::min(found, lastPage());
      }
    } else if (code == scan::kUp) {
      if (highlighted > first) {
        --highlighted;
      } else if (highlighted > 1) {
        --first;
        --highlighted;
      } else {
        first = lastPage();
        highlighted = count;
      }
    } else if (code == scan::kDown) {
      if (highlighted < last) {
        ++highlighted;
      } else if (highlighted < count) {
        ++first;
        ++highlighted;
      } else {
        first = 1;
        highlighted = 1;
      }
    } else if (code == scan::kPgUp) {
      if (first > visible) {
        first -= visible;
        highlighted -= visible;
      } else if (first > 1) {
        highlighted -= first - 1;
        first = 1;
      } else {
        highlighted = 1;
      }
    } else if (code == scan::kPgDn) {
      if (count - visible >= last) {
        first += visible;
        highlighted += visible;
      } else if (last < count) {
        highlighted += lastPage() - first;
        first = lastPage();
      } else {
        highlighted = count;
      }
    } else if (code == scan::kHome) {
      first = 1;
      highlighted = 1;
    } else if (code == scan::kEnd) {
      first = lastPage();
      highlighted = count;
    } else if (key == kKeyEsc) {
      State.LastListKey = list_key::kEscape;
      return "";
    } else if (key == kKeyTab) {
      State.LastListKey = list_key::kTab;
      return "";
    } else if (key == kKeyReturn) {
      return entry(highlighted);
    } else if (variant == PickVariant::kFileList && (code == scan::kShiftF8 || code == scan::kShiftF9)) {
      State.LastListKey = code == scan::kShiftF8 ? list_key::kShiftF8 : list_key::kShiftF9;
      return entry(highlighted);
    } else {
      PlayTones(kRefusedTone);
    }
  }
}
