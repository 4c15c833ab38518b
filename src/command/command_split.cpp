// Splitting a command line into words and its output redirection.
#include "command/command.h"

CommandWords SplitCommandLine(const std::string& line) {
  CommandWords result;
  std::vector<std::string> raw;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) raw.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) raw.push_back(word);

  bool targetNext = false;
  for (const auto& item : raw) {
    if (targetNext) {
      result.outputFile = item;
      targetNext = false;
      continue;
    }
    std::size_t arrow = item.find('>');
    if (arrow == std::string::npos) {
      result.words.push_back(item);
      continue;
    }
    // "word>file", ">file", ">>file" and "> file"
    if (arrow > 0) result.words.push_back(item.substr(0, arrow));
    std::size_t start = arrow + 1;
    result.append = start < item.size() && item[start] == '>';
    if (result.append) ++start;
    result.outputFile = item.substr(start);
    targetNext = result.outputFile.empty();
  }
  return result;
}
