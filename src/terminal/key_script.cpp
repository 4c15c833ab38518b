#include "terminal/key_script.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "dos/cp437.h"
#include "terminal/dos_keys.h"

namespace {

const std::map<std::string, std::string>& NamedKeys() {
  static const std::map<std::string, std::string> keys = [] {
    std::map<std::string, std::string> k = {
        {"Esc", kKeyEsc},
        {"Return", kKeyReturn},
        {"Tab", kKeyTab},
        {"Backspace", kKeyBackspace},
        {"Up", ExtendedKey(scan::kUp)},
        {"Down", ExtendedKey(scan::kDown)},
        {"Left", ExtendedKey(scan::kLeft)},
        {"Right", ExtendedKey(scan::kRight)},
        {"Home", ExtendedKey(scan::kHome)},
        {"End", ExtendedKey(scan::kEnd)},
        {"PgUp", ExtendedKey(scan::kPgUp)},
        {"PgDn", ExtendedKey(scan::kPgDn)},
        {"Ins", ExtendedKey(scan::kIns)},
        {"Del", ExtendedKey(scan::kDel)},
        {"C-Left", ExtendedKey(scan::kCtrlLeft)},
        {"C-Right", ExtendedKey(scan::kCtrlRight)},
        {"C-Home", ExtendedKey(scan::kCtrlHome)},
        {"C-End", ExtendedKey(scan::kCtrlEnd)},
        {"lt", "<"},
    };
    for (int n = 1; n <= 10; ++n) {
      k["F" + std::to_string(n)] = ExtendedKey(scan::kF1 + n - 1);
      k["S-F" + std::to_string(n)] = ExtendedKey(scan::kShiftF1 + n - 1);
    }
    for (char c = 'a'; c <= 'z'; ++c) k[std::string("A-") + c] = ExtendedKey(AltLetterScanCode(c));
    return k;
  }();
  return keys;
}

std::string Where(int line, int column) {
  return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column);
}

}  // namespace

std::variant<std::vector<ScriptStep>, ScriptError> ParseKeyScript(const std::string& text) {
  std::vector<ScriptStep> steps;
  int line = 1;
  int column = 1;
  std::size_t pos = 0;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '\n') {
      ++pos;
      ++line;
      column = 1;
      continue;
    }
    if (c == '\r') {
      ++pos;
      continue;
    }
    if (c == '<') {
      std::size_t close = text.find('>', pos);
      std::size_t newline = text.find('\n', pos);
      if (close == std::string::npos || (newline != std::string::npos && newline < close))
        return ScriptError{"Tastenwort ohne Ende in " + Where(line, column)};
      std::string name = text.substr(pos + 1, close - pos - 1);
      if (name == "dump") {
        steps.push_back({ScriptStep::kDump, "", 0});
      } else if (name.rfind("wait ", 0) == 0) {
        char* end = nullptr;
        std::string number = name.substr(5);
        double seconds = std::strtod(number.c_str(), &end);
        if (number.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0)
          return ScriptError{"falsches Tastenwort <" + name + "> in " + Where(line, column)};
        steps.push_back({ScriptStep::kWait, "", seconds});
      } else {
        auto found = NamedKeys().find(name);
        if (found == NamedKeys().end())
          return ScriptError{"unbekanntes Tastenwort <" + name + "> in " + Where(line, column)};
        steps.push_back({ScriptStep::kKey, found->second, 0});
      }
      column += static_cast<int>(close - pos + 1);
      pos = close + 1;
      continue;
    }
    std::size_t start = pos;
    char32_t code = cp437::DecodeUtf8(text, pos);
    auto byte = cp437::FromUnicode(code);
    if (!byte)
      return ScriptError{"Zeichen " + text.substr(start, pos - start) + " fehlt in Codepage 437, in " +
                         Where(line, column)};
    steps.push_back({ScriptStep::kKey, std::string(1, static_cast<char>(*byte)), 0});
    ++column;
  }
  return steps;
}
