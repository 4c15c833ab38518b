// davazad dupes [--json] [AREA...]: listed files with the same content in more
// than one place on the board, and files of the same name with other contents.
// Sizes first, then a hash of the first block, then of the whole file, and the
// bytes compared before two files count as the same.
#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

#include "batch/batch_commands.h"
#include "batch/board_table.h"
#include "batch/report_text.h"
#include "dos/dos_folder_files.h"
#include "dos/dos_paths.h"
#include "dos/dos_records.h"
#include "dos/dos_text.h"
#include "dos/file_content.h"
#include "probo/area_files.h"
#include "probo/area_table.h"

namespace {

constexpr std::uint64_t kFirstBlock = 4096;
constexpr int kUnknown = -1;
constexpr int kUnreadable = -2;

// A file of a download folder that some list names: the area that read its
// folder and its place in that area's files.
struct FileRef {
  std::uint32_t area;
  std::uint32_t file;
};
// A list entry that names a file.
struct EntryRef {
  std::uint32_t file;
  std::uint32_t area;
  std::uint32_t entry;
};

struct Board {
  std::vector<AreaContents> areas;
  std::vector<std::string> folders;  // resolved host folders
  std::vector<std::uint32_t> folderOfArea;
  std::vector<FileRef> files;
  std::vector<EntryRef> entries;  // in area and list order
  std::vector<int> content;       // per file, its content class
  int failed = 0;

  const FolderFile& File(std::uint32_t id) const { return areas[files[id].area].files[files[id].file]; }
  std::uint32_t FolderOf(std::uint32_t id) const { return folderOfArea[files[id].area]; }
  std::string DosPath(std::uint32_t id) const { return areas[files[id].area].folder + File(id).hostName; }
  // The path for the output: the area's folder and the file's name as the host has it.
  std::string ShownPath(std::uint32_t id) const { return Shown(areas[files[id].area].folder) + HostSpelling(File(id)); }
};

// Every listed file of the areas, each once however many entries name it.
Board ReadBoard(DosWorld& dos, const std::vector<int>& numbers, bool named, const BatchArguments& arguments,
                const BatchOutput& out) {
  Board board;
  RecordFile table;
  OpenAreaTable(dos, arguments.settings.proboDir, table);
  std::unordered_map<std::string, std::uint32_t> folderIds;
  std::vector<std::uint32_t> ownerOfFolder;         // the first area that read it
  std::vector<std::vector<std::int32_t>> idOfFile;  // per area that owns its folder
  std::unordered_map<std::uint32_t, std::unordered_map<std::string, std::uint32_t>> sharedNames;
  std::size_t done = 0;
  for (int number : numbers) {
    out.Progress([&] { return "davazad dupes: " + CountedOf(done, numbers.size(), "Area", "Areas") + " gelesen"; });
    ++done;
    const AreaRecord record = ReadArea(table, number);
    if (!named && IsEmptySlot(record)) continue;
    AreaContents area = ReadAreaContents(dos, record, number);
    if (area.state == AreaContents::State::kListUnreadable) {
      ++board.failed;
      out.Error(arguments.command, "Area " + std::to_string(number) + ": Dateiliste " + Shown(area.listPath) +
                                       " kann nicht gelesen werden");
    }
    // Only the first description line is shown.
    for (ListEntry& entry : area.entries) entry.lines.resize(1);
    const std::uint32_t index = static_cast<std::uint32_t>(board.areas.size());
    auto [known, fresh] =
        folderIds.emplace(ResolvedHostFolder(dos, area.folder), static_cast<std::uint32_t>(board.folders.size()));
    if (fresh) {
      board.folders.push_back(known->first);
      ownerOfFolder.push_back(index);
    }
    const std::uint32_t folder = known->second;
    const std::uint32_t owner = ownerOfFolder[folder];
    board.folderOfArea.push_back(folder);
    idOfFile.emplace_back(owner == index ? area.files.size() : 0, -1);
    board.areas.push_back(std::move(area));
    const AreaContents& contents = board.areas.back();
    for (std::size_t e = 0; e < contents.entries.size(); ++e) {
      const FolderFile* file = contents.FileOf(e);
      if (!file) continue;
      // A file of a folder that an earlier area read is that area's file.
      std::uint32_t at = static_cast<std::uint32_t>(*contents.fileOf[e]);
      if (owner != index) {
        auto& names = sharedNames[folder];
        if (names.empty())
          for (std::size_t f = 0; f < board.areas[owner].files.size(); ++f)
            names.emplace(board.areas[owner].files[f].hostName, static_cast<std::uint32_t>(f));
        const auto found = names.find(file->hostName);
        if (found == names.end()) continue;  // gone between the two listings
        at = found->second;
      }
      std::int32_t& id = idOfFile[owner][at];
      if (id < 0) {
        id = static_cast<std::int32_t>(board.files.size());
        board.files.push_back({owner, at});
      }
      board.entries.push_back({static_cast<std::uint32_t>(id), index, static_cast<std::uint32_t>(e)});
    }
  }
  board.content.assign(board.files.size(), kUnknown);
  return board;
}

using Members = std::vector<std::uint32_t>;

void Unreadable(Board& board, std::uint32_t id, const BatchArguments& arguments, const BatchOutput& out) {
  ++board.failed;
  board.content[id] = kUnreadable;
  out.Error(arguments.command, board.ShownPath(id) + " kann nicht gelesen werden");
}

// A hash of each file (its first limit bytes), read folder by folder so that each
// folder is opened once. what names the step in the progress line.
std::vector<std::uint64_t> Hashes(Board& board, Members files, std::uint64_t limit, const std::string& what,
                                  const BatchArguments& arguments, const BatchOutput& out) {
  std::sort(files.begin(), files.end(), [&](std::uint32_t a, std::uint32_t b) {
    return board.FolderOf(a) != board.FolderOf(b) ? board.FolderOf(a) < board.FolderOf(b) : a < b;
  });
  std::vector<std::uint64_t> hashes(board.files.size());
  std::unique_ptr<FolderContents> folder;
  std::uint32_t open = UINT32_MAX;
  std::size_t done = 0;
  for (std::uint32_t id : files) {
    out.Progress([&] { return "davazad dupes: " + CountedOf(done, files.size(), "File", "Files") + what; });
    ++done;
    if (board.FolderOf(id) != open) {
      open = board.FolderOf(id);
      folder = std::make_unique<FolderContents>(board.folders[open]);
    }
    const auto hash = folder->Hash(board.File(id), limit);
    if (hash)
      hashes[id] = *hash;
    else
      Unreadable(board, id, arguments, out);
  }
  return hashes;
}

// Runs of files with the same key; only runs of two or more, and no unreadable file.
template <typename Key>
std::vector<Members> Runs(const Board& board, Members files, Key key) {
  std::sort(files.begin(), files.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
  std::vector<Members> runs;
  for (std::size_t i = 0; i < files.size();) {
    std::size_t j = i;
    Members run;
    while (j < files.size() && key(files[j]) == key(files[i])) {
      if (board.content[files[j]] != kUnreadable) run.push_back(files[j]);
      ++j;
    }
    if (run.size() > 1) runs.push_back(std::move(run));
    i = j;
  }
  return runs;
}

// Gives the files content classes: files of one class hold the same bytes. Files
// of a size no other file has, and empty files, need no reading.
void ClassifyContents(Board& board, const BatchArguments& arguments, const BatchOutput& out) {
  Members sized;
  for (std::uint32_t id = 0; id < board.files.size(); ++id)
    if (board.File(id).size > 0) sized.push_back(id);
  const auto size = [&](std::uint32_t id) { return board.File(id).size; };
  Members candidates;
  for (const Members& run : Runs(board, sized, size)) candidates.insert(candidates.end(), run.begin(), run.end());
  const std::vector<std::uint64_t> first =
      Hashes(board, candidates, kFirstBlock, ", ihre ersten 4 KiB gelesen", arguments, out);
  const auto byFirst = [&](std::uint32_t id) { return std::make_pair(size(id), first[id]); };
  Members large;
  std::vector<Members> groups;
  for (Members& run : Runs(board, candidates, byFirst)) {
    if (size(run[0]) > kFirstBlock)
      large.insert(large.end(), run.begin(), run.end());
    else
      groups.push_back(std::move(run));
  }
  const std::vector<std::uint64_t> whole = Hashes(board, large, UINT64_MAX, " ganz gelesen", arguments, out);
  for (Members& run :
       Runs(board, large, [&](std::uint32_t id) { return std::make_tuple(size(id), first[id], whole[id]); }))
    groups.push_back(std::move(run));
  // The bytes decide: each file joins the first class whose first file it equals.
  int classes = 0;
  std::size_t compared = 0;
  for (const Members& group : groups) {
    out.Progress([&] {
      return "davazad dupes: " + CountedOf(compared, groups.size(), "Gruppe", "Gruppen") + " Byte für Byte verglichen";
    });
    ++compared;
    Members firsts;
    for (std::uint32_t id : group) {
      if (board.content[id] == kUnreadable) continue;
      const FolderFile& file = board.File(id);
      for (std::uint32_t other : firsts) {
        const FolderFile& that = board.File(other);
        std::optional<bool> same = true;
        if (that.device != file.device || that.inode != file.inode) {
          const FolderContents a(board.folders[board.FolderOf(other)]), b(board.folders[board.FolderOf(id)]);
          same = SameContent(a, that, b, file);
        }
        if (!same) {
          Unreadable(board, id, arguments, out);
          break;
        }
        if (*same) {
          board.content[id] = board.content[other];
          break;
        }
      }
      if (board.content[id] == kUnknown) {
        board.content[id] = classes++;
        firsts.push_back(id);
      }
    }
  }
  // Every other file holds bytes of its own; empty files share theirs.
  const int empty = classes++;
  for (std::uint32_t id = 0; id < board.files.size(); ++id)
    if (board.content[id] == kUnknown) board.content[id] = board.File(id).size == 0 ? empty : classes++;
}

struct Findings {
  std::vector<Members> sameContent;
  std::vector<std::pair<std::string, Members>> sameName;  // the name (UTF-8) and its files
  // The entries of each file: entries[entryOrder[firstEntry[id]] ...].
  std::vector<std::uint32_t> entryOrder;
  std::vector<std::uint32_t> firstEntry;
};

Findings FindGroups(const Board& board) {
  Findings findings;
  const std::uint32_t count = static_cast<std::uint32_t>(board.files.size());
  const auto byPath = [&](std::uint32_t a, std::uint32_t b) { return board.DosPath(a) < board.DosPath(b); };
  std::vector<std::pair<int, std::uint32_t>> byContent;
  std::vector<std::pair<std::string, std::uint32_t>> byName;
  for (std::uint32_t id = 0; id < count; ++id) {
    if (board.content[id] < 0) continue;
    if (board.File(id).size > 0) byContent.emplace_back(board.content[id], id);
    byName.emplace_back(UpperAscii(board.File(id).hostName), id);
  }
  std::sort(byContent.begin(), byContent.end());
  for (std::size_t i = 0; i < byContent.size();) {
    std::size_t j = i;
    Members members;
    // Names of one file (hard links) are one place of its bytes, not a copy.
    std::set<std::pair<std::uint64_t, std::uint64_t>> places;
    for (; j < byContent.size() && byContent[j].first == byContent[i].first; ++j) {
      members.push_back(byContent[j].second);
      places.emplace(board.File(byContent[j].second).device, board.File(byContent[j].second).inode);
    }
    i = j;
    if (places.size() < 2) continue;
    std::sort(members.begin(), members.end(), byPath);
    findings.sameContent.push_back(std::move(members));
  }
  std::sort(findings.sameContent.begin(), findings.sameContent.end(), [&](const Members& a, const Members& b) {
    const std::uint64_t x = board.File(a[0]).size, y = board.File(b[0]).size;
    return x != y ? x > y : byPath(a[0], b[0]);
  });
  std::sort(byName.begin(), byName.end());
  for (std::size_t i = 0; i < byName.size();) {
    std::size_t j = i;
    Members members;
    bool oneContent = true;
    for (; j < byName.size() && byName[j].first == byName[i].first; ++j) {
      members.push_back(byName[j].second);
      oneContent = oneContent && board.content[byName[j].second] == board.content[byName[i].second];
    }
    if (members.size() > 1 && !oneContent) {
      std::sort(members.begin(), members.end(), byPath);
      // The name in capitals as the host spells it, for the output.
      std::string name = UpperAscii(HostSpelling(board.File(members[0])));
      findings.sameName.emplace_back(std::move(name), std::move(members));
    }
    i = j;
  }
  // The entries by file, each file's in area and list order.
  findings.firstEntry.assign(count + 1, 0);
  for (const EntryRef& entry : board.entries) ++findings.firstEntry[entry.file + 1];
  for (std::uint32_t id = 0; id < count; ++id) findings.firstEntry[id + 1] += findings.firstEntry[id];
  findings.entryOrder.resize(board.entries.size());
  std::vector<std::uint32_t> next(findings.firstEntry.begin(), findings.firstEntry.end() - 1);
  for (std::uint32_t e = 0; e < board.entries.size(); ++e) findings.entryOrder[next[board.entries[e].file]++] = e;
  return findings;
}

// Another file of the group is the same file under a second name.
bool HardLinked(const Board& board, const Members& group, std::uint32_t id) {
  const FolderFile& f = board.File(id);
  return std::any_of(group.begin(), group.end(), [&](std::uint32_t o) {
    return o != id && board.File(o).device == f.device && board.File(o).inode == f.inode;
  });
}

template <typename Visit>
void ForEachEntry(const Board& board, const Findings& findings, std::uint32_t id, Visit visit) {
  for (std::uint32_t k = findings.firstEntry[id]; k < findings.firstEntry[id + 1]; ++k) {
    const EntryRef& ref = board.entries[findings.entryOrder[k]];
    const AreaContents& area = board.areas[ref.area];
    visit(area, area.entries[ref.entry], k == findings.firstEntry[id]);
  }
}

std::string EntriesText(const Board& board, const Findings& findings, std::uint32_t id) {
  std::string text;
  ForEachEntry(board, findings, id, [&](const AreaContents& area, const ListEntry& entry, bool first) {
    if (!first) text += "; ";
    text += "Area " + std::to_string(area.number) + ", Zeile " + std::to_string(entry.line);
    const std::string description = FirstDescription(entry);
    if (!description.empty()) text += ": " + Shown(description);
  });
  return text;
}

void PrintText(const Board& board, const Findings& findings, const BatchOutput& out) {
  for (const Members& group : findings.sameContent) {
    out.Finding("Gleicher Inhalt, " + std::to_string(board.File(group[0]).size) + " Bytes, " +
                std::to_string(group.size()) + " Files:");
    for (std::uint32_t id : group)
      out.Finding("  " + board.ShownPath(id) + (HardLinked(board, group, id) ? " (fester Link)" : "") + "  " +
                  EntriesText(board, findings, id));
  }
  for (const auto& [name, group] : findings.sameName) {
    out.Finding("Gleicher Name, anderer Inhalt: " + name);
    for (std::uint32_t id : group)
      out.Finding("  " + board.ShownPath(id) + "  " + std::to_string(board.File(id).size) + " Bytes  " +
                  EntriesText(board, findings, id));
  }
  const std::size_t c = findings.sameContent.size(), n = findings.sameName.size();
  out.Report(Counted(board.files.size(), "File", "Files") + " verglichen: " + std::to_string(c) +
             (c == 1 ? " Gruppe" : " Gruppen") + " mit gleichem Inhalt, " + std::to_string(n) +
             (n == 1 ? " Name" : " Namen") + " mit verschiedenem Inhalt");
}

std::string JsonFile(const Board& board, const Findings& findings, const Members& group, std::uint32_t id) {
  const FolderFile& file = board.File(id);
  std::string json = "{\"path\": " + JsonText(board.ShownPath(id)) + ", \"size\": " + std::to_string(file.size) +
                     ", \"date\": \"" + IsoDate(file.time) + "\", \"content\": " + std::to_string(board.content[id]) +
                     ", \"hard_link\": " + (HardLinked(board, group, id) ? "true" : "false") + ", \"entries\": [";
  ForEachEntry(board, findings, id, [&](const AreaContents& area, const ListEntry& entry, bool first) {
    json += std::string(first ? "" : ", ") + "{\"area\": " + std::to_string(area.number) +
            ", \"area_name\": " + JsonText(Shown(area.name)) + ", \"line\": " + std::to_string(entry.line) +
            ", \"name\": " + JsonText(Shown(entry.name)) +
            ", \"description\": " + JsonText(Shown(FirstDescription(entry))) + "}";
  });
  return json + "]}";
}

void PrintJson(const Board& board, const Findings& findings, const BatchOutput& out) {
  std::string json = "{\"files_compared\": " + std::to_string(board.files.size()) + ", \"same_content\": [";
  for (std::size_t g = 0; g < findings.sameContent.size(); ++g) {
    const Members& group = findings.sameContent[g];
    json += std::string(g ? ", " : "") + "{\"size\": " + std::to_string(board.File(group[0]).size) + ", \"files\": [";
    for (std::size_t k = 0; k < group.size(); ++k) json += (k ? ", " : "") + JsonFile(board, findings, group, group[k]);
    json += "]}";
  }
  json += "], \"same_name\": [";
  for (std::size_t g = 0; g < findings.sameName.size(); ++g) {
    const auto& [name, group] = findings.sameName[g];
    json += std::string(g ? ", " : "") + "{\"name\": " + JsonText(name) + ", \"files\": [";
    for (std::size_t k = 0; k < group.size(); ++k) json += (k ? ", " : "") + JsonFile(board, findings, group, group[k]);
    json += "]}";
  }
  json += "]}";
  out.Data(json);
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
  if (arguments.Has("--json"))
    PrintJson(board, findings, out);
  else
    PrintText(board, findings, out);
  const bool found = !findings.sameContent.empty() || !findings.sameName.empty();
  return exit_status::Worse(board.failed ? exit_status::kFailure : exit_status::kDone,
                            found ? exit_status::kFindings : exit_status::kDone);
}
