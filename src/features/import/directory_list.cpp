#include "features/import/directory_list.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "dos/dos_drives.h"
#include "dos/dos_lines.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "screen/list_position.h"
#include "screen/scrolling_list.h"
#include "screen/text_screen.h"
#include "terminal/dos_keys.h"

namespace {

constexpr char kDriveLimitFile[] = "dsreq.lwk";
constexpr int kDefaultDriveLimit = 12;
constexpr int kFileNameColumns = 13;
constexpr int kDirectoryEntryWidth = 31;
constexpr int kDriveEntryBlanks = 40;

std::string TwoDigits(int value) { return LeadingZeros(value, 2); }

int ReadDriveLimit(DosWorld& dos) {
  if (!FileExists(dos, kDriveLimitFile)) return kDefaultDriveLimit;
  LineReader reader;
  if (!reader.Open(dos, kDriveLimitFile)) return kDefaultDriveLimit;
  std::string text, line;
  while (reader.Next(line)) text += line + "\n";
  return DriveLimitOf(text);
}

// The highest existing drive from limit down to C:, else B:.
int ProbeDrives(DosWorld& dos, int limit) {
  for (int d = limit; d >= 3; --d)
    if (DriveExists(dos, d)) return d;
  return 2;
}

bool StartsWithDot(const std::string& name) { return !name.empty() && name[0] == '.'; }

// The entry i of a list; entries beyond it are empty lines.
const std::string& EntryOf(const std::vector<std::string>& list, std::int64_t i) {
  static const std::string kEmpty;
  if (i < 1 || i > static_cast<std::int64_t>(list.size())) return kEmpty;
  return list[static_cast<std::size_t>(i - 1)];
}

// Every visible entry with a blank each side, then the bar on the cursor's entry.
void DrawPickList(const std::vector<std::string>& list, const PickListPlace& view, const ListPosition& p) {
  SetCursorVisible(0);
  SetColour(view.normal.foreground, view.normal.background);
  for (std::int64_t i = p.first; i <= p.last; ++i) {
    MoveCursor(view.top + static_cast<int>(i - p.first), view.column);
    PutText(" " + PadOrCut(EntryOf(list, i), view.width) + " ");
  }
  const int row = view.top + static_cast<int>(p.cursor - p.first);
  SetColour(view.bar.foreground, view.bar.background);
  MoveCursor(row, view.column);
  PutText(std::string(view.width + 2, ' '));
  MoveCursor(row, view.column + 1);
  PutText(EntryOf(list, p.cursor).substr(0, view.width));
}

// The list's own keys: the ends it can be left with.
std::optional<PickEnd> EndOf(const std::string& key, PickVariant variant) {
  if (key == kKeyReturn) return PickEnd::kChosen;
  if (key == kKeyEsc) return PickEnd::kEscape;
  if (key == kKeyTab) return PickEnd::kTab;
  if (variant != PickVariant::kFileList) return std::nullopt;
  if (ScanCodeOf(key) == scan::kShiftF8) return PickEnd::kShowPicture;
  if (ScanCodeOf(key) == scan::kShiftF9) return PickEnd::kRenewDate;
  return std::nullopt;
}

}  // namespace

int DriveLimitOf(const std::string& text) {
  int limit = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(",\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string token = CleanText(text.substr(start, end - start));
    const bool negative = !token.empty() && token[0] == '-';
    const std::string digits = token.substr(!token.empty() && (token[0] == '-' || token[0] == '+') ? 1 : 0);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && !negative) {
      long long value = 0;
      // Long digit runs are clamped: no drive lies that far anyway.
      for (char c : digits) value = std::min(value * 10 + (c - '0'), 1000000LL);
      if (value > 0) limit = static_cast<int>(value);
    }
    start = end + 1;
  }
  return limit > 0 ? limit : kDefaultDriveLimit;
}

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

void ReadDirectory(DosWorld& dos, std::string& path, const std::string& mask, std::vector<std::string>& directoryList,
                   std::vector<std::string>& fileList, int& directoryCount, int& fileCount) {
  directoryList.clear();
  fileList.clear();

  const int drives = ProbeDrives(dos, ReadDriveLimit(dos));
  for (int d = 1; d <= drives; ++d)
    directoryList.push_back(std::string(1, static_cast<char>('A' + d - 1)) + ":" + std::string(kDriveEntryBlanks, ' '));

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
  for (bool found = search.First(dos, path + "????????.???", attr::kDirectory); found; found = search.Next()) {
    const FoundEntry& e = search.Entry();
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
    for (bool found = files.First(dos, path + mask, attr::kArchive); found; found = files.Next())
      addFile(files.Entry());
  }
  fileCount = static_cast<int>(fileList.size());
}

void SortEntries(std::vector<std::string>& list, int count) {
  count = std::clamp<int>(count, 0, static_cast<int>(list.size()));
  // Byte order as std::string compares; entries that compare equal are the same
  // text, so the order is the one every sort gives, in n log n steps.
  std::sort(list.begin(), list.begin() + count);
}

PickedEntry PickEntry(const std::vector<std::string>& list, int count, const PickListPlace& place,
                      PickVariant variant) {
  const int visible = place.bottom - place.top + 1;
  const ListExit exit = RunScrollingList(
      StartPosition(count, visible),
      {.visible = visible,
       .count = [count] { return std::int64_t{count}; },
       .drawPage = [&](const ListPosition& p) { DrawPickList(list, place, p); },
       .ownKeys = [variant](const std::string& key,
                            ListPosition&) { return EndOf(key, variant) ? ListKey::kLeave : ListKey::kNotMine; },
       .firstCharacter =
           [&](std::int64_t i) {
             const std::string& text = EntryOf(list, i);
             return text.empty() ? '\0' : text[0];
           }});
  const PickEnd end = *EndOf(exit.key, variant);
  if (end == PickEnd::kEscape || end == PickEnd::kTab) return {"", end};
  return {EntryOf(list, exit.position.cursor), end};
}
