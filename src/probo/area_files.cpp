#include "probo/area_files.h"

#include <algorithm>

#include "dos/dos_folder_files.h"
#include "dos/dos_lines.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "probo/area_paths.h"
#include "probo/file_list.h"

bool ReadListEntries(DosWorld& dos, const std::string& listPath, std::vector<ListEntry>& entries) {
  entries.clear();
  LineReader reader;
  if (!WithFailureExpected(dos, [&] { return reader.Open(dos, listPath); })) return false;
  std::string line;
  bool read = WithFailureExpected(dos, [&] {
    for (int number = 1; reader.Next(line); ++number) {
      if (IsFileLine(line)) {
        entries.push_back({FileNameOf(line), {line}, number});
      } else if (!entries.empty() && line.find_first_not_of(' ') != std::string::npos) {
        entries.back().lines.push_back(line);
      }
    }
  });
  reader.Close();
  return read;
}

std::string FirstDescription(const ListEntry& entry) {
  const std::string& line = entry.lines.front();
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return "";
  const std::size_t text = line.find_first_not_of(' ', blank);
  return text == std::string::npos ? "" : ListLineOf(line.substr(text));
}

std::vector<std::string> DescriptionLines(const ListEntry& entry) {
  std::vector<std::string> lines{FirstDescription(entry)};
  for (std::size_t k = 1; k < entry.lines.size(); ++k) {
    const std::string& line = entry.lines[k];
    lines.push_back(ListLineOf(line[0] == '+' ? line.substr(1) : line));
  }
  return lines;
}

namespace {

std::size_t PlaceOf(const FolderIndex::Table& table, std::string_view name) {
  const std::size_t mask = table.slots.size() - 1;
  std::size_t place = std::hash<std::string_view>{}(name)&mask;
  while (!table.slots[place].first.empty() && table.slots[place].first != name) place = (place + 1) & mask;
  return place;
}

// A table of count names; names are added in the files' order, and the first
// file of a name keeps it.
FolderIndex::Table TableFor(std::size_t count) {
  std::size_t size = 16;
  while (size < 2 * count + 2) size *= 2;
  return {std::vector<std::pair<std::string_view, std::size_t>>(size)};
}

void Add(FolderIndex::Table& table, std::string_view name, std::size_t at) {
  if (name.empty()) return;
  auto& slot = table.slots[PlaceOf(table, name)];
  if (slot.first.empty()) slot = {name, at};
}

// The place of the first file of that name, if any.
bool Find(const FolderIndex::Table& table, std::string_view name, std::size_t& at) {
  if (name.empty()) return false;
  const auto& slot = table.slots[PlaceOf(table, name)];
  if (slot.first.empty()) return false;
  at = slot.second;
  return true;
}

// The capitals and the DOS names, for the names not found as they are spelt.
void IndexFurther(const FolderIndex& index) {
  if (index.further) return;
  index.further = true;
  if (index.unnamed) NameFolderFiles(*index.unnamed);
  const std::vector<FolderFile>& files = index.files;
  std::size_t total = 0;
  for (const FolderFile& file : files) total += file.hostName.size();
  index.capitals.reserve(total);
  for (const FolderFile& file : files) index.capitals += UpperAscii(file.hostName);
  index.folded = TableFor(files.size());
  index.dosNames = TableFor(files.size());
  for (std::size_t i = 0, from = 0; i < files.size(); from += files[i].hostName.size(), ++i) {
    Add(index.folded, std::string_view(index.capitals).substr(from, files[i].hostName.size()), i);
    Add(index.dosNames, files[i].dosName, i);
  }
}

}  // namespace

FolderIndex IndexFolder(const std::vector<FolderFile>& files) {
  FolderIndex index{files, nullptr, TableFor(files.size()), {}, {}, {}, false};
  for (std::size_t i = 0; i < files.size(); ++i) Add(index.exact, files[i].hostName, i);
  return index;
}

FolderIndex IndexFolder(FolderReading& reading) {
  FolderIndex index = IndexFolder(reading.files);
  index.unnamed = &reading;
  return index;
}

ListedMatch FindListed(const FolderIndex& index, std::string_view name, std::size_t& at) {
  if (Find(index.exact, name, at)) return ListedMatch::kExact;
  IndexFurther(index);
  const std::string capitals = UpperAscii(std::string(name));
  if (Find(index.folded, capitals, at)) return ListedMatch::kOtherCase;
  if (IsListFileName(std::string(name)) && Find(index.dosNames, capitals, at)) return ListedMatch::kAlias;
  return ListedMatch::kNone;
}

bool IsEmptySlot(const AreaRecord& record) {
  return CleanText(record.AreaName()).empty() && PathValue(record.FileListPath()).empty();
}

AreaContents ReadAreaContents(DosWorld& dos, const AreaRecord& record, int number) {
  AreaContents area;
  area.number = number;
  area.name = CleanText(record.AreaName());
  area.group = record.GroupingByte();
  area.listPath = PathValue(record.FileListPath());
  area.folder = DirectoryValue(record.DownloadPath());
  if (area.listPath.empty() || PathValue(record.DownloadPath()).empty() ||
      !PathProblemsOfRecord(dos, area.listPath, PathValue(record.DownloadPath())).None()) {
    area.state = AreaContents::State::kNoPaths;
    return area;
  }
  std::optional<FolderReading> reading = ReadFolder(dos, area.folder);
  if (!reading) {
    area.folderMissing = true;
    reading.emplace();
  }
  const bool listThere = OrdinaryFileExists(dos, area.listPath);
  if (listThere && !ReadListEntries(dos, area.listPath, area.entries)) {
    area.state = AreaContents::State::kListUnreadable;
    area.files = std::move(reading->files);
    return area;
  }
  {
    const FolderIndex index = IndexFolder(*reading);
    area.fileOf.reserve(area.entries.size());
    for (const ListEntry& entry : area.entries) {
      std::size_t at = 0;
      if (FindListed(index, entry.name, at) != ListedMatch::kNone)
        area.fileOf.emplace_back(at);
      else
        area.fileOf.emplace_back();
    }
  }
  area.files = std::move(reading->files);
  return area;
}

AreaFigures FiguresOf(const AreaContents& area) {
  AreaFigures figures;
  figures.files = area.entries.size();
  for (std::size_t e = 0; e < area.entries.size(); ++e) {
    const FolderFile* file = area.FileOf(e);
    if (!file) {
      ++figures.missing;
      continue;
    }
    figures.bytes += file->size;
    if (!figures.newest || file->time.seconds > figures.newest->seconds) figures.newest = file->time;
  }
  return figures;
}
