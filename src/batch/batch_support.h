// What every batch command shares: its parsed arguments, the settings of the
// board and where its lines go.
// Private to batch/.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "batch/progress_line.h"
#include "dos/exit_status.h"
#include "dos/locale_text.h"
#include "features/setup/program_settings.h"

struct DosWorld;

struct BatchArguments {
  Settings settings;  // of the board the command works on, read once it is locked
  std::string command;
  std::vector<std::string> words;              // the arguments that are not options
  std::map<std::string, std::string> options;  // "--move" -> "", "--date" -> "01.02.2024"
  bool Has(const std::string& option) const { return options.count(option) != 0; }
  std::string Value(const std::string& option) const;
};

// Lines of a command, built in UTF-8 and printed as the place they go to can take
// them (PrintedLine: control characters shown, the locale's character set).
// Reports are left out with --quiet; findings and errors never are.
struct BatchOutput {
  bool quiet = false;
  std::string charset = LocaleCharset();
  // Long work says what it does and how far it got (ProgressLine): text() gives
  // the line and is called only when it is to be drawn.
  template <typename Text>
  void Progress(Text&& text, bool newStep = false) const {
    if (progress.Due(quiet, newStep)) progress.Show(text(), charset);
  }
  void StartProgress() const { progress.Start(quiet); }
  void EndProgress() const { progress.Clear(); }
  mutable ProgressLine progress;
  void Report(const std::string& line) const;
  void Finding(const std::string& line) const;
  // "davazad COMMAND: " and the line on standard error.
  void Error(const std::string& command, const std::string& line) const;
  // The line as it is on standard error.
  void Say(const std::string& line) const;
  // Data for programs (JSON): UTF-8 whatever the locale, printed as it is.
  void Data(const std::string& line) const;
};

// A count with its noun in the right number: "1 Befund", "3 Befunde".
std::string Counted(std::size_t count, const std::string& one, const std::string& many);
// How far work got, for a progress line: "3 von 6 Areas".
std::string CountedOf(std::size_t done, std::size_t total, const std::string& one, const std::string& many);

// A CP437 text of the board as UTF-8 for the output.
std::string Shown(const std::string& dosText);
// A DOS path with its host path: "C:\PB\A1.BBS (/srv/bbs/PB/A1.BBS)", or
// "(auf keinem Laufwerk)".
std::string PathText(DosWorld& dos, const std::string& dosPath);
// What went wrong in the last anticipated failure: the operation, the DOS path,
// the host path and the reason ("Fehler 70 beim Ersetzen von ...: ...").
std::string ExpectedFailureText(DosWorld& dos);

// Area numbers from the words, each 1 to count: the numbers, or the line that says
// which word is no area.
std::optional<std::string> ParseAreaNumbers(const std::vector<std::string>& words, int count, std::vector<int>& areas);
