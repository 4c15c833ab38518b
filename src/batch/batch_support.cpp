#include "batch/batch_support.h"

#include <cstdio>

#include "dos/cp437.h"
#include "dos/dos_paths.h"
#include "dos/failure.h"
#include "terminal/printed_line.h"

std::string BatchArguments::Value(const std::string& option) const {
  auto found = options.find(option);
  return found == options.end() ? std::string() : found->second;
}

void BatchOutput::Report(const std::string& line) const {
  if (quiet) return;
  progress.Clear();
  PrintLine(stdout, line, charset);
}

void BatchOutput::Finding(const std::string& line) const {
  progress.Clear();
  PrintLine(stdout, line, charset);
}

void BatchOutput::Error(const std::string& command, const std::string& line) const {
  Say("davazad " + command + ": " + line);
}

void BatchOutput::Say(const std::string& line) const {
  progress.Clear();
  std::fflush(stdout);
  PrintLine(stderr, line, charset);
}

void BatchOutput::Data(const std::string& line) const {
  progress.Clear();
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
}

std::string Counted(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string CountedOf(std::size_t done, std::size_t total, const std::string& one, const std::string& many) {
  return std::to_string(done) + " von " + Counted(total, one, many);
}

std::string Shown(const std::string& dosText) { return cp437::ToUtf8(dosText); }

std::string PathText(DosWorld& dos, const std::string& dosPath) {
  const auto host = HostPath(dos, dosPath);
  return Shown(dosPath) + " (" + (host ? *host : "auf keinem Laufwerk") + ")";
}

std::string ExpectedFailureText(DosWorld& dos) {
  return FailureDetailText(LastFailureNumber(dos), LastFailureDetail(dos));
}

std::optional<std::string> ParseAreaNumbers(const std::vector<std::string>& words, int count, std::vector<int>& areas) {
  for (const std::string& word : words) {
    int number = 0;
    bool digits = !word.empty() && word.size() <= 5;
    for (char c : word) {
      digits = digits && c >= '0' && c <= '9';
      if (digits) number = number * 10 + (c - '0');
    }
    if (!digits || number < 1 || number > count)
      return "Area " + word + " gibt es nicht (" + (count > 0 ? "1 bis " + std::to_string(count) : "keine Areas") + ")";
    areas.push_back(number);
  }
  return std::nullopt;
}
