// What long work of a command is doing and how far it got, as one line on
// standard error that is redrawn in place: only where someone watches (standard
// output and error both a terminal, no --quiet), first half a second after the
// work began (short work shows nothing) and then at most four times a second. Lines the command
// prints clear it first, so it never mixes with them.
// Private to batch/.
#pragma once

#include <chrono>
#include <string>

class ProgressLine {
 public:
  // The work begins: the half second is counted from now.
  void Start(bool quiet);
  // True when a new state should be drawn now; a new step of the work (a long
  // flush after many records) is drawn also sooner than the next redraw.
  bool Due(bool quiet, bool newStep = false);
  // Draws the line (UTF-8, printed as PrintedLine makes it), cut to the terminal's width.
  void Show(const std::string& text, const std::string& charset);
  // Takes the line off the terminal, if one is there.
  void Clear();

 private:
  enum class Watched { kUnknown, kYes, kNo };
  Watched watched_ = Watched::kUnknown;
  std::chrono::steady_clock::time_point first_{};
  std::chrono::steady_clock::time_point next_{};
  std::size_t columns_ = 0;  // cells the line on the terminal takes
};
