// The display and keyboard behind the cell screen: a real terminal (ncursesw) or
// the headless script runner. Everything the program draws goes to TheScreen();
// a console shows it and supplies keys, the clock and sounds.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dos/program_exit.h"

struct CellScreen;

// The two tone texts of the program.
inline const std::string kMenuTone = "MB T120 L50 O3 AF";
inline const std::string kRefusedTone = "L60 N1 N0 N1";

class Console {
 public:
  virtual ~Console() = default;
  // Shows what changed on the screen.
  virtual void Present(const CellScreen& screen) = 0;
  // Shows changes if the last showing is older than about 1/30 s (long work).
  virtual void PresentSoon(const CellScreen& screen) = 0;
  // True when the next PresentSoon would show the screen: long work that redraws a
  // progress line many times a second need only draw it then (and at its end).
  virtual bool PresentDue() const = 0;
  // A key if one is waiting, else empty. Never blocks.
  virtual std::string ReadKey() = 0;
  // Waits for a key; seconds < 0 waits without limit. Empty when the time ran out.
  virtual std::string WaitKey(double seconds) = 0;
  // Seconds since midnight.
  virtual double Clock() = 0;
  virtual void PlayTones(const std::string& toneText) = 0;
  virtual void Beep() = 0;
  // Gives the terminal to an outside program and takes it back with a full repaint.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // While suspended: shows the top rows of the screen on the plain terminal and puts
  // the cursor below them, so that an interactive shell starts under them.
  virtual void ShowTopRows(const CellScreen& screen, int rows) = 0;
  // Last act before the program exits with this status.
  virtual void Finish(int status) = 0;
  // True when the screen is shown in monochrome.
  virtual bool Monochrome() const = 0;
  // From now on input from the terminal that stands for no key comes back from
  // ReadKey and WaitKey as UnknownInput of its bytes (the key test shows it). Keys
  // from a script are always known, so by default this changes nothing.
  virtual void PassUnknownInput() {}
};

// The console in use; set once by main().
Console& TheConsole();
void InstallConsole(std::unique_ptr<Console> console);
// Removes the installed console (null when none) and hands it to the caller.
std::unique_ptr<Console> TakeConsole();

// Runs body with the terminal handed to an outside program: the one suspend and
// repaint wrapper for shells, editors, archivers and Ctrl+Z alike.
void WithTerminalSuspended(const std::function<void()>& body);
