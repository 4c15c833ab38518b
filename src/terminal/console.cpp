#include "terminal/console.h"

#include <cstdlib>
#include <stdexcept>

#include "terminal/cell_screen.h"

namespace {
std::unique_ptr<Console>& Slot() {
  static std::unique_ptr<Console> console;
  return console;
}
}  // namespace

Console& TheConsole() {
  if (!Slot()) throw std::logic_error("keine Konsole eingerichtet");
  return *Slot();
}

void InstallConsole(std::unique_ptr<Console> console) { Slot() = std::move(console); }

std::unique_ptr<Console> TakeConsole() { return std::move(Slot()); }

void WithTerminalSuspended(const std::function<void()>& body) {
  Console& console = TheConsole();
  console.Present(TheScreen());
  console.Suspend();
  try {
    body();
  } catch (...) {
    console.Resume();
    TheScreen().MarkAllDirty();
    throw;
  }
  console.Resume();
  TheScreen().MarkAllDirty();
  console.Present(TheScreen());
}
