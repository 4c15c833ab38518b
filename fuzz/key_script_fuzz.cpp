// Key scripts: any text parses into steps or an error naming a place, and the
// steps written back as a script parse into the same steps.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <variant>

#include "dos/cp437.h"
#include "fuzz/fuzz_support.h"
#include "terminal/key_script.h"

namespace {

// The token of every key that has a name, found by parsing the token itself.
const std::map<std::string, std::string>& TokenOfKey() {
  static const std::map<std::string, std::string> tokens = [] {
    std::map<std::string, std::string> t;
    std::vector<std::string> names = {"Esc",    "Return",  "Tab",    "Backspace", "Up",   "Down", "Left",
                                      "Right",  "Home",    "End",    "PgUp",      "PgDn", "Ins",  "Del",
                                      "C-Left", "C-Right", "C-Home", "C-End",     "lt"};
    for (int n = 1; n <= 10; ++n) names.push_back("F" + std::to_string(n)), names.push_back("S-F" + std::to_string(n));
    for (char c = 'a'; c <= 'z'; ++c) names.push_back(std::string("A-") + c);
    for (const std::string& name : names) {
      auto parsed = ParseKeyScript("<" + name + ">");
      auto& steps = std::get<std::vector<ScriptStep>>(parsed);
      t.emplace(steps.at(0).key, "<" + name + ">");
    }
    return t;
  }();
  return tokens;
}

std::string ScriptOf(const std::vector<ScriptStep>& steps) {
  std::string script;
  for (const ScriptStep& step : steps) {
    if (step.kind == ScriptStep::kDump) {
      script += "<dump>";
    } else if (step.kind == ScriptStep::kWait) {
      char number[64];
      std::snprintf(number, sizeof number, "%.17g", step.seconds);
      script += "<wait " + std::string(number) + ">";
    } else if (auto named = TokenOfKey().find(step.key); named != TokenOfKey().end()) {
      script += named->second;
    } else {
      FUZZ_CHECK(step.key.size() == 1);
      unsigned char b = static_cast<unsigned char>(step.key[0]);
      // Bytes below 0x80 are written as themselves, but for the line end, which
      // separates lines, and is typed as its glyph; the others as their character.
      if (b < 0x80 && b != '\n')
        script += static_cast<char>(b);
      else
        cp437::AppendUtf8(script, cp437::kToUnicode[b]);
    }
  }
  return script;
}

// Exact comparison in order; the size test first keeps b[i] in range.
bool SameSteps(const std::vector<ScriptStep>& a, const std::vector<ScriptStep>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].key != b[i].key || a[i].seconds != b[i].seconds) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto parsed = ParseKeyScript(text);
  if (auto* error = std::get_if<ScriptError>(&parsed)) {
    FUZZ_CHECK(error->message.find(" in Zeile ") != std::string::npos);
    return 0;
  }
  const auto& steps = std::get<std::vector<ScriptStep>>(parsed);
  for (const ScriptStep& step : steps) {
    if (step.kind == ScriptStep::kKey) FUZZ_CHECK(!step.key.empty());
    if (step.kind == ScriptStep::kWait) FUZZ_CHECK(step.seconds >= 0);
  }
  auto again = ParseKeyScript(ScriptOf(steps));
  FUZZ_CHECK(std::holds_alternative<std::vector<ScriptStep>>(again));
  FUZZ_CHECK(SameSteps(steps, std::get<std::vector<ScriptStep>>(again)));
  return 0;
}
