#include "frame/program.h"

#include "platform/console.h"
#include "screen/text_screen.h"

void RunProgram(const std::string&) {
  WaitAnyKey();
  throw ProgramExit{0};
}
