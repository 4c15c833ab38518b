// The key script of the headless mode: literal characters and <Token>s.
#pragma once

#include <string>
#include <variant>
#include <vector>

struct ScriptStep {
  enum Kind { kKey, kWait, kDump } kind = kKey;
  std::string key;     // DOS key value for kKey
  double seconds = 0;  // for kWait
};

struct ScriptError {
  std::string message;  // names the token and where it stands
};

// Parses a script (UTF-8). Line ends are ignored; <Return> is Return.
std::variant<std::vector<ScriptStep>, ScriptError> ParseKeyScript(const std::string& text);
