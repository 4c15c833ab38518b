// davazad-demo DIR: writes a demo bulletin board into DIR and prints the
// environment entries to start the program on it, one NAME=value a line.
// Its "CD" (DIR/cd) is read-only, as a CD is.
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/fixture/demo_board.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Aufruf: davazad-demo VERZEICHNIS\n";
    return 2;
  }
  try {
    fixture::DemoBoard board = fixture::WriteDemoBoard(argv[1]);
    fixture::MakeReadOnly(std::filesystem::path(argv[1]) / "cd");
    for (const auto& w : board.warnings) std::cerr << "davazad-demo: " << w << "\n";
    for (const auto& e : board.environment) std::cout << e << "\n";
  } catch (const std::exception& e) {
    std::cerr << "davazad-demo: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
