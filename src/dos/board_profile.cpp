#include "dos/board_profile.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The environment entry each profile key sets.
struct ProfileKey {
  const char* key;
  const char* variable;
};
constexpr ProfileKey kProfileKeys[] = {
    {"PB", "PB"}, {"ZEP", "ZEP"}, {"DRIVES", "DAVAZAD_DRIVES"}, {"DOSRUN", "DAVAZAD_DOSRUN"}};

// Letters, digits, "-", "_" and "." (not first): a name cannot reach outside the folder.
bool IsProfileName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!plain) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The whole file through stdio: the C++ streams would bring their locale
// machinery into every start of the program.
bool ReadWhole(const std::string& path, std::string& text) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  char block[4096];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, got);
  const bool read = !std::ferror(in);
  std::fclose(in);
  return read;
}

// The line of text at at (up to a LF), and at moved past it; false at the end.
bool NextLine(const std::string& text, std::size_t& at, std::string& line) {
  if (at >= text.size()) return false;
  const std::size_t end = std::min(text.find('\n', at), text.size());
  line = text.substr(at, end - at);
  at = end + 1;
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

const char* VariableOf(const std::string& key) {
  for (const ProfileKey& k : kProfileKeys)
    if (key == k.key) return k.variable;
  return nullptr;
}

}  // namespace

std::vector<std::string> BoardProfileCandidates(const std::string& name) {
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    config = std::string(home) + "/.config";
  }
  std::vector<std::string> candidates;
  if (!config.empty()) candidates.push_back(config + "/davazad/" + name + ".conf");
  candidates.push_back("/etc/davazad/" + name + ".conf");
  return candidates;
}

std::optional<std::string> ApplyBoardProfile(const std::string& name) {
  if (!IsProfileName(name)) return "\"" + name + "\" ist kein Boardname (erlaubt: Buchstaben, Ziffern, - _ .)";
  const std::vector<std::string> candidates = BoardProfileCandidates(name);
  std::string path;
  for (const std::string& candidate : candidates)
    if (path.empty() && Exists(candidate)) path = candidate;
  if (path.empty()) {
    std::string searched;
    for (const std::string& candidate : candidates) searched += (searched.empty() ? "" : ", ") + candidate;
    return "kein Board " + name + " (gesucht: " + searched + ")";
  }
  std::string text;
  if (!IsRegularFile(path) || !ReadWhole(path, text)) return "das Board-Profil " + path + " kann nicht gelesen werden";

  // All lines are checked before anything is set: a bad profile changes nothing.
  std::vector<std::pair<const char*, std::string>> values;
  std::string line;
  std::size_t at = 0;
  for (int number = 1; NextLine(text, at, line); ++number) {
    const std::string entry = Trimmed(line);
    if (entry.empty() || entry[0] == '#') continue;
    const std::size_t equals = entry.find('=');
    const char* variable = equals == std::string::npos ? nullptr : VariableOf(Trimmed(entry.substr(0, equals)));
    if (!variable)
      return path + ", Zeile " + std::to_string(number) + ": \"" + entry +
             "\" verstehe ich nicht (erlaubt: PB=, ZEP=, DRIVES=, DOSRUN=)";
    values.emplace_back(variable, Trimmed(entry.substr(equals + 1)));
  }
  for (const auto& [variable, value] : values) ::setenv(variable, value.c_str(), 1);
  return std::nullopt;
}
