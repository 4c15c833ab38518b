#include "batch/batch_support.h"

#include <cstdio>

#include "dos/cp437.h"

std::string BatchArguments::Value(const std::string& option) const {
  auto found = options.find(option);
  return found == options.end() ? std::string() : found->second;
}

void BatchOutput::Report(const std::string& line) const {
  if (!quiet) std::printf("%s\n", line.c_str());
}

void BatchOutput::Finding(const std::string& line) const { std::printf("%s\n", line.c_str()); }

void BatchOutput::Error(const std::string& command, const std::string& line) const {
  std::fflush(stdout);
  std::fprintf(stderr, "davazad %s: %s\n", command.c_str(), line.c_str());
}

void BatchOutput::Say(const std::string& line) const {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", line.c_str());
}

std::string Shown(const std::string& dosText) { return cp437::ToUtf8(dosText); }

std::optional<std::string> ParseAreaNumbers(const std::vector<std::string>& words, int count,
                                            std::vector<int>& areas) {
  for (const std::string& word : words) {
    int number = 0;
    bool digits = !word.empty() && word.size() <= 5;
    for (char c : word) {
      digits = digits && c >= '0' && c <= '9';
      if (digits) number = number * 10 + (c - '0');
    }
    if (!digits || number < 1 || number > count)
      return "Area " + word + " gibt es nicht (" + (count > 0 ? "1 bis " + std::to_string(count) : "keine Areas") +
             ")";
    areas.push_back(number);
  }
  return std::nullopt;
}
