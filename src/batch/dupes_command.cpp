// davazad dupes [--json] [AREA...]: listed files with the same content in more
// than one place on the board, and files of the same name with other contents.
// Sizes first, then a hash of the first block, then of the whole file, and the
// bytes compared before two files count as the same.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "batch/report_text.h"
#include "dos/dos_text.h"
#include "dos/file_content.h"
#include "probo/area_files.h"
#include "probo/area_table.h"
#include "dos/dos_paths.h"
#include "dos/dos_folder_files.h"
#include "dos/dos_records.h"

namespace {

constexpr std::uint64_t kFirstBlock = 4096;

// A list entry that names a file: where it stands.
struct EntryPlace {
  int area = 0;
  int line = 0;
  std::string name;         // as listed
  std::string description;  // the first description line
};

// One file on the board, however many entries name it.
struct BoardFile {
  std::string hostFolder;
  FolderFile file;
  std::string dosPath;
  std::vector<EntryPlace> entries;
  int content = -1;  // the content class, once known
};

struct Board {
  std::vector<BoardFile> files;
  std::map<int, std::string> areaNames;
  int failed = 0;
};

// Every listed file of the areas, each once.
Board ReadBoard(DosWorld& dos, const std::vector<int>& areas, bool named, const BatchArguments& arguments, const BatchOutput& out) {
  Board board;
  RecordFile table;
  OpenAreaTable(dos, arguments.settings.proboDir, table);
  std::unordered_map<std::string, std::string> resolved;
  std::unordered_map<std::string, std::size_t> known;  // host folder, NUL, host name
  for (int number : areas) {
    const AreaRecord record = ReadArea(table, number);
    if (!named && IsEmptySlot(record)) continue;
    AreaContents area = ReadAreaContents(dos, record, number);
    board.areaNames[number] = area.name;
    if (area.state == AreaContents::State::kListUnreadable) {
      ++board.failed;
      out.Error(arguments.command, "Area " + std::to_string(number) + ": Dateiliste " + Shown(area.listPath) +
                                       " kann nicht gelesen werden");
      continue;
    }
    auto folder = resolved.find(area.folder);
    if (folder == resolved.end()) folder = resolved.emplace(area.folder, ResolvedHostFolder(dos, area.folder)).first;
    for (std::size_t e = 0; e < area.entries.size(); ++e) {
      const FolderFile* file = area.FileOf(e);
      if (!file) continue;
      const std::string key = folder->second + '\0' + file->hostName;
      auto [at, fresh] = known.emplace(key, board.files.size());
      if (fresh) board.files.push_back({folder->second, *file, area.folder + file->hostName, {}, -1});
      const ListEntry& entry = area.entries[e];
      board.files[at->second].entries.push_back({number, entry.line, entry.name, FirstDescription(entry)});
    }
  }
  return board;
}

using Members = std::vector<std::size_t>;

// Splits members by a key of each; a file that cannot be read leaves with an error line.
template <typename Key>
std::vector<Members> SplitBy(Board& board, const Members& members, Key key, const BatchArguments& arguments,
                             const BatchOutput& out) {
  std::map<std::uint64_t, Members> parts;
  for (std::size_t m : members) {
    const std::optional<std::uint64_t> value = key(board.files[m]);
    if (!value) {
      ++board.failed;
      out.Error(arguments.command, Shown(board.files[m].dosPath) + " kann nicht gelesen werden");
      continue;
    }
    parts[*value].push_back(m);
  }
  std::vector<Members> split;
  for (auto& [value, part] : parts) split.push_back(std::move(part));
  return split;
}

// Gives every file a content class: files of one class hold the same bytes.
void ClassifyContents(Board& board, const BatchArguments& arguments, const BatchOutput& out) {
  int classes = 0;
  std::map<std::uint64_t, Members> bySize;
  for (std::size_t i = 0; i < board.files.size(); ++i) bySize[board.files[i].file.size].push_back(i);
  for (auto& [size, members] : bySize) {
    if (members.size() == 1 || size == 0) {
      const int shared = classes++;
      for (std::size_t m : members) board.files[m].content = size == 0 ? shared : classes++;
      continue;
    }
    std::vector<Members> groups = SplitBy(
        board, members, [](const BoardFile& f) { return ContentHash(f.hostFolder, f.file, kFirstBlock); }, arguments,
        out);
    if (size > kFirstBlock) {
      std::vector<Members> whole;
      for (const Members& group : groups) {
        if (group.size() == 1) {
          whole.push_back(group);
          continue;
        }
        for (Members& part : SplitBy(
                 board, group, [](const BoardFile& f) { return ContentHash(f.hostFolder, f.file); }, arguments, out))
          whole.push_back(std::move(part));
      }
      groups = std::move(whole);
    }
    // The bytes decide: each file joins the first class whose first file it equals.
    for (const Members& group : groups) {
      std::vector<std::size_t> firsts;
      for (std::size_t m : group) {
        BoardFile& file = board.files[m];
        for (std::size_t first : firsts) {
          const BoardFile& other = board.files[first];
          const bool linked = other.file.device == file.file.device && other.file.inode == file.file.inode;
          std::optional<bool> same = linked ? true : SameContent(other.hostFolder, other.file, file.hostFolder, file.file);
          if (!same) {
            ++board.failed;
            out.Error(arguments.command, Shown(file.dosPath) + " kann nicht gelesen werden");
            file.content = -2;
            break;
          }
          if (*same) {
            file.content = other.content;
            break;
          }
        }
        if (file.content == -1) {
          file.content = classes++;
          firsts.push_back(m);
        }
      }
    }
  }
}

struct Findings {
  std::vector<Members> sameContent;
  std::vector<std::pair<std::string, Members>> sameName;
};

Findings FindGroups(const Board& board) {
  Findings findings;
  std::map<int, Members> byContent;
  std::map<std::string, Members> byName;
  for (std::size_t i = 0; i < board.files.size(); ++i) {
    const BoardFile& file = board.files[i];
    if (file.content < 0) continue;
    if (file.file.size > 0) byContent[file.content].push_back(i);
    byName[UpperAscii(file.file.hostName)].push_back(i);
  }
  auto byPath = [&](std::size_t a, std::size_t b) { return board.files[a].dosPath < board.files[b].dosPath; };
  for (auto& [content, members] : byContent) {
    // Names of one file (hard links) are one place of its bytes, not a copy.
    std::set<std::pair<std::uint64_t, std::uint64_t>> files;
    for (std::size_t m : members) files.emplace(board.files[m].file.device, board.files[m].file.inode);
    if (files.size() < 2) continue;
    std::sort(members.begin(), members.end(), byPath);
    findings.sameContent.push_back(members);
  }
  std::sort(findings.sameContent.begin(), findings.sameContent.end(), [&](const Members& a, const Members& b) {
    const std::uint64_t x = board.files[a[0]].file.size, y = board.files[b[0]].file.size;
    return x != y ? x > y : byPath(a[0], b[0]);
  });
  for (auto& [name, members] : byName) {
    if (members.size() < 2) continue;
    const bool oneContent = std::all_of(members.begin(), members.end(), [&](std::size_t m) {
      return board.files[m].content == board.files[members[0]].content;
    });
    if (oneContent) continue;
    std::sort(members.begin(), members.end(), byPath);
    findings.sameName.emplace_back(name, members);
  }
  return findings;
}

// Another file of the group is the same file under a second name.
bool HardLinked(const Board& board, const Members& group, std::size_t m) {
  const FolderFile& f = board.files[m].file;
  return std::any_of(group.begin(), group.end(), [&](std::size_t o) {
    return o != m && board.files[o].file.device == f.device && board.files[o].file.inode == f.inode;
  });
}

std::string EntriesText(const BoardFile& file) {
  std::string text;
  for (const EntryPlace& entry : file.entries) {
    if (!text.empty()) text += "; ";
    text += "Area " + std::to_string(entry.area) + ", Zeile " + std::to_string(entry.line);
    if (!entry.description.empty()) text += ": " + Shown(entry.description);
  }
  return text;
}

void PrintText(const Board& board, const Findings& findings, const BatchOutput& out) {
  for (const Members& group : findings.sameContent) {
    const std::uint64_t size = board.files[group[0]].file.size;
    out.Finding("Gleicher Inhalt, " + std::to_string(size) + " Bytes, " + std::to_string(group.size()) + " Files:");
    for (std::size_t m : group)
      out.Finding("  " + Shown(board.files[m].dosPath) + (HardLinked(board, group, m) ? " (fester Link)" : "") + "  " +
                  EntriesText(board.files[m]));
  }
  for (const auto& [name, group] : findings.sameName) {
    out.Finding("Gleicher Name, anderer Inhalt: " + Shown(name));
    for (std::size_t m : group)
      out.Finding("  " + Shown(board.files[m].dosPath) + "  " + std::to_string(board.files[m].file.size) +
                  " Bytes  " + EntriesText(board.files[m]));
  }
  const std::size_t c = findings.sameContent.size(), n = findings.sameName.size();
  out.Report(Counted(board.files.size(), "File", "Files") + " verglichen: " + std::to_string(c) +
             (c == 1 ? " Gruppe" : " Gruppen") + " mit gleichem Inhalt, " + std::to_string(n) +
             (n == 1 ? " Name" : " Namen") + " mit verschiedenem Inhalt");
}

std::string JsonFile(const Board& board, const Members& group, std::size_t m) {
  const BoardFile& file = board.files[m];
  std::string json = "{\"path\": " + JsonText(Shown(file.dosPath)) + ", \"size\": " + std::to_string(file.file.size) +
                     ", \"date\": \"" + IsoDate(file.file.time) + "\", \"content\": " + std::to_string(file.content) +
                     ", \"hard_link\": " + (HardLinked(board, group, m) ? "true" : "false") + ", \"entries\": [";
  for (std::size_t k = 0; k < file.entries.size(); ++k) {
    const EntryPlace& entry = file.entries[k];
    json += std::string(k ? ", " : "") + "{\"area\": " + std::to_string(entry.area) +
            ", \"area_name\": " + JsonText(Shown(board.areaNames.at(entry.area))) +
            ", \"line\": " + std::to_string(entry.line) + ", \"name\": " + JsonText(Shown(entry.name)) +
            ", \"description\": " + JsonText(Shown(entry.description)) + "}";
  }
  return json + "]}";
}

void PrintJson(const Board& board, const Findings& findings) {
  std::string json = "{\"files_compared\": " + std::to_string(board.files.size()) + ", \"same_content\": [";
  for (std::size_t g = 0; g < findings.sameContent.size(); ++g) {
    const Members& group = findings.sameContent[g];
    json += std::string(g ? ", " : "") + "{\"size\": " + std::to_string(board.files[group[0]].file.size) + ", \"files\": [";
    for (std::size_t k = 0; k < group.size(); ++k) json += (k ? ", " : "") + JsonFile(board, group, group[k]);
    json += "]}";
  }
  json += "], \"same_name\": [";
  for (std::size_t g = 0; g < findings.sameName.size(); ++g) {
    const auto& [name, group] = findings.sameName[g];
    json += std::string(g ? ", " : "") + "{\"name\": " + JsonText(Shown(name)) + ", \"files\": [";
    for (std::size_t k = 0; k < group.size(); ++k) json += (k ? ", " : "") + JsonFile(board, group, group[k]);
    json += "]}";
  }
  json += "]}\n";
  std::fputs(json.c_str(), stdout);
}

}  // namespace

int RunDupes(DosWorld& dos, const BatchArguments& arguments, const BatchOutput& out) {
  int status = 0;
  const auto named = BatchAreas(dos, arguments, out, arguments.words, status);
  if (!named) return status;
  const auto count = BatchAreaCount(dos, arguments, out);
  if (!count) return exit_status::kFailure;
  std::vector<int> areas = *named;
  if (areas.empty())
    for (int a = 1; a <= *count; ++a) areas.push_back(a);
  Board board = ReadBoard(dos, areas, !named->empty(), arguments, out);
  ClassifyContents(board, arguments, out);
  const Findings findings = FindGroups(board);
  if (arguments.Has("--json")) PrintJson(board, findings);
  else PrintText(board, findings, out);
  const bool found = !findings.sameContent.empty() || !findings.sameName.empty();
  return exit_status::Worse(board.failed ? exit_status::kFailure : exit_status::kDone,
                            found ? exit_status::kFindings : exit_status::kDone);
}
