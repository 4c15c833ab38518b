#include "probo/area_files.h"

#include "dos/dos_text.h"
#include "dos/failure.h"
#include "probo/area_paths.h"
#include "probo/file_list.h"
#include "dos/dos_search.h"
#include "dos/dos_folder_files.h"
#include "dos/dos_lines.h"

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

FolderIndex IndexFolder(const std::vector<FolderFile>& files) {
  FolderIndex index{files, {}, {}, {}};
  for (std::size_t i = 0; i < files.size(); ++i) {
    index.exact.emplace(files[i].hostName, i);
    index.folded.emplace(UpperAscii(files[i].hostName), i);
    index.dosNames.emplace(files[i].dosName, i);
  }
  return index;
}

ListedMatch FindListed(const FolderIndex& index, const std::string& name, std::size_t& at) {
  std::unordered_map<std::string, std::size_t>::const_iterator hit;
  ListedMatch match = ListedMatch::kNone;
  if ((hit = index.exact.find(name)) != index.exact.end()) match = ListedMatch::kExact;
  else if ((hit = index.folded.find(UpperAscii(name))) != index.folded.end()) match = ListedMatch::kOtherCase;
  else if (IsListFileName(name) && (hit = index.dosNames.find(UpperAscii(name))) != index.dosNames.end())
    match = ListedMatch::kAlias;
  if (match != ListedMatch::kNone) at = hit->second;
  return match;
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
  if (area.listPath.empty() || PathValue(record.DownloadPath()).empty() || !UsableListPath(dos, area.listPath) ||
      !UsableDownloadPath(dos, PathValue(record.DownloadPath()))) {
    area.state = AreaContents::State::kNoPaths;
    return area;
  }
  if (auto files = FilesInFolder(dos, area.folder)) area.files = std::move(*files);
  else area.folderMissing = true;
  const bool listThere = OrdinaryFileExists(dos, area.listPath);
  if (listThere && !ReadListEntries(dos, area.listPath, area.entries)) {
    area.state = AreaContents::State::kListUnreadable;
    return area;
  }
  const FolderIndex index = IndexFolder(area.files);
  area.fileOf.reserve(area.entries.size());
  for (const ListEntry& entry : area.entries) {
    std::size_t at = 0;
    if (FindListed(index, entry.name, at) != ListedMatch::kNone) area.fileOf.emplace_back(at);
    else area.fileOf.emplace_back();
  }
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
