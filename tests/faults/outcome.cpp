#include "faults/outcome.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace faults {

namespace {

const std::string* Find(const Snapshot& files, const std::string& path) {
  const auto found = files.find(path);
  return found == files.end() ? nullptr : &found->second;
}

// Two absent files are the same; an absent file and an empty one are not.
bool Same(const std::string* a, const std::string* b) { return a == b || (a && b && *a == *b); }

std::string Describe(const std::string* bytes) {
  return bytes ? std::to_string(bytes->size()) + " bytes" : std::string("absent");
}

bool Listed(const Snapshot& files, const std::string& list, const std::string& name) {
  const std::string* bytes = Find(files, list);
  if (!bytes) return false;
  for (const std::string& listed : ListedNames(*bytes))
    if (listed == name) return true;
  return false;
}

std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path(); }
std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename(); }

// The list of the area whose download folder holds path, or "" off the areas.
std::string ListFor(const std::string& path) {
  for (const AreaPlace& place : AreaPlaces())
    if (FolderOf(path) == place.folder) return place.list;
  return "";
}

bool OnAnArea(const std::string& path) { return !ListFor(path).empty() || FolderOf(path) == kCarrier; }

bool KeptSomewhere(const Snapshot& files, const std::string& name) {
  for (const auto& [path, bytes] : files)
    if (OnAnArea(path) && NameOf(path) == name) return true;
  return false;
}

}  // namespace

std::vector<std::string> ListedNames(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string line; std::getline(in, line);) {
    // Lines that begin with a space or + carry no name, and a lone \r is an empty line of a CRLF
    // list. "SPIEL.ZIP\r" gives "SPIEL.ZIP", since the \r ends a name just as a space does.
    if (line.empty() || line[0] == ' ' || line[0] == '+' || line[0] == '\r') continue;
    names.push_back(line.substr(0, line.find_first_of(" \r")));
  }
  return names;
}

namespace {

// The entries of a list's text: each file line with the lines below it up to the
// next file line, as the bytes they are.
std::vector<std::string> Entries(const std::string& list) {
  std::vector<std::string> entries;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find("\r\n", at);
    end = end == std::string::npos ? list.size() : end + 2;
    const char first = list[at];
    if (entries.empty() || (first != ' ' && first != '+'))
      entries.push_back(list.substr(at, end - at));
    else
      entries.back() += list.substr(at, end - at);
    at = end;
  }
  return entries;
}

bool IsAreaList(const std::string& path) {
  for (const AreaPlace& place : AreaPlaces())
    if (place.list == path) return true;
  return false;
}

// A list that an operation over several files can leave when some of them went
// and some did not: every entry one of the old list or of the new one, none twice.
bool EntriesOfOldOrNew(const std::string* was, const std::string* will, const std::string& is) {
  std::vector<std::string> known;
  for (const std::string* list : {was, will})
    if (list)
      for (const std::string& entry : Entries(*list)) known.push_back(entry);
  std::set<std::string> seen;
  for (const std::string& entry : Entries(is))
    if (std::find(known.begin(), known.end(), entry) == known.end() || !seen.insert(entry).second) return false;
  return true;
}

}  // namespace

std::vector<std::string> TornFiles(const Snapshot& old, const Snapshot& fresh, const Snapshot& cut,
                                   const std::map<std::string, std::string>& alsoAs) {
  std::set<std::string> paths;
  for (const Snapshot* files : {&old, &fresh, &cut})
    for (const auto& [path, bytes] : *files) paths.insert(path);
  std::vector<std::string> torn;
  for (const std::string& path : paths) {
    const std::string *was = Find(old, path), *will = Find(fresh, path), *is = Find(cut, path);
    const auto other = alsoAs.find(path);
    if (other != alsoAs.end() && Same(is, Find(old, other->second))) continue;
    if (is && IsAreaList(path) && EntriesOfOldOrNew(was, will, *is)) continue;
    if (!Same(is, was) && !Same(is, will))
      torn.push_back(path + ": " + Describe(is) + ", old " + Describe(was) + ", new " + Describe(will));
  }
  return torn;
}

std::vector<std::string> LostFiles(const Snapshot& old, const Snapshot& fresh, const Snapshot& cut,
                                   const std::map<std::string, std::string>& alsoAs) {
  std::vector<std::string> lost;
  for (const AreaPlace& place : AreaPlaces()) {
    const std::string* list = Find(old, place.list);
    if (!list) continue;
    for (const std::string& name : ListedNames(*list))
      if (Find(cut, place.folder + "/" + name) && !Listed(cut, place.list, name))
        lost.push_back(place.list + " no longer names " + name + ", which stays in " + place.folder);
  }
  for (const auto& [path, bytes] : old) {
    if (!OnAnArea(path) || Same(Find(cut, path), &bytes)) continue;
    const std::string name = NameOf(path);
    if (!KeptSomewhere(fresh, name)) continue;  // the run deletes it
    bool whole = false;
    for (const auto& [other, otherBytes] : cut) {
      const auto alias = alsoAs.find(other);
      const bool asItWas = otherBytes == bytes ||
                           (alias != alsoAs.end() && alias->second == path && Same(&otherBytes, Find(fresh, other)));
      if (OnAnArea(other) && NameOf(other) == name && asItWas &&
          (ListFor(other).empty() || Listed(cut, ListFor(other), name)))
        whole = true;
    }
    if (!whole) lost.push_back(path + " is gone and not whole and listed anywhere else");
  }
  return lost;
}

namespace {

// Each area's disagreements: listed names without file, files without entry, and
// the areas each name is in.
std::vector<std::string> Disagreements(const Snapshot& files, std::map<std::string, int>& areasOfName) {
  std::vector<std::string> found;
  for (const AreaPlace& place : AreaPlaces()) {
    std::set<std::string> named;
    if (const std::string* list = Find(files, place.list))
      for (const std::string& name : ListedNames(*list)) named.insert(name);
    std::set<std::string> held;
    for (const auto& [path, bytes] : files)
      if (FolderOf(path) == place.folder) held.insert(NameOf(path));
    for (const std::string& name : named)
      if (!held.contains(name)) found.push_back(place.list + " names " + name + ", which " + place.folder + " lacks");
    for (const std::string& name : held)
      if (!named.contains(name)) found.push_back(place.folder + "/" + name + " is not in " + place.list);
    std::set<std::string> both = named;
    both.insert(held.begin(), held.end());
    for (const std::string& name : both) ++areasOfName[name];
  }
  for (const auto& [name, areas] : areasOfName)
    if (areas > 1) found.push_back(name + " is in " + std::to_string(areas) + " areas");
  return found;
}

}  // namespace

std::vector<std::string> DisagreeingAreas(const Snapshot& old, const Snapshot& files) {
  std::map<std::string, int> oldAreas, areas;
  const std::vector<std::string> before = Disagreements(old, oldAreas);
  std::vector<std::string> now = Disagreements(files, areas);
  std::erase_if(now, [&](const std::string& d) { return std::find(before.begin(), before.end(), d) != before.end(); });
  return now;
}

void Print(const std::string& what, const std::string& operation, const Tally& tally) {
  std::printf("%s %s: %d points tried, %d outcomes checked, %d torn or lost\n", what.c_str(), operation.c_str(),
              tally.tried, tally.checked, tally.torn);
  // A piped stdout is buffered in full, so without the flush the tally could appear long after its
  // test.
  std::fflush(stdout);
}

}  // namespace faults
