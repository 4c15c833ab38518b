// davazad: command line, console set-up, and the one place where the program ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "batch/batch_command.h"
#include "frame/board_lock.h"
#include "frame/board_setup.h"
#include "frame/error_log.h"
#include "frame/key_test.h"
#include "frame/program.h"
#include "platform/bus_error.h"
#include "platform/cell_screen.h"
#include "platform/console.h"
#include "platform/dos_fs.h"
#include "platform/key_script.h"
#include "platform/script_console.h"
#include "platform/terminal_console.h"

namespace {

const char* kUsage =
    "Usage: davazad [--board NAME] [--keys FILE [--dump FILE]] [--keytest] [STATI]\n"
    "       davazad [--board NAME] check|import|export|stats|sort [OPTIONS] [ARGUMENTS]\n"
    "Maintains the file and message areas of a Probo bulletin board.\n"
    "\n"
    "  --board NAME  the board of the profile NAME.conf in ~/.config/davazad or /etc/davazad\n"
    "  --keys FILE   run headless: keys from FILE, no terminal\n"
    "  --dump FILE   append screen dumps to FILE (default: standard output)\n"
    "  --keytest     show the DOS value of each key pressed; Esc twice ends\n"
    "  --help        this text\n"
    "  --version     the version\n"
    "\n"
    "The commands work without a screen, for cron and scripts (davazad COMMAND --help).\n"
    "\n"
    "Environment: PB= (Probo system directory), ZEP= (program directory),\n"
    "DAVAZAD_DRIVES (drive map, e.g. C=/srv/bbs;F=/media/cdrom), ESCDELAY, NO_COLOR,\n"
    "DAVAZAD_DOSRUN (runs DOS executables).\n"
    "Exit status: 0 normal end, 1 failure, 2 bad command line or environment,\n"
    "3 key script used up.\n";

int Usage(const std::string& problem) {
  std::cerr << "davazad: " << problem << "\nTry 'davazad --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string keysPath;
  std::string dumpPath;
  bool keyTest = false;
  bool headless = false;
  std::string boardName;
  std::vector<std::string> rest;
  std::vector<std::string> batchArguments;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (rest.empty() && IsBatchCommand(arg)) {
      batchArguments.assign(argv + i, argv + argc);
      break;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--version" || arg == "-V") {
      std::cout << "davazad 1.07\n";
      return 0;
    } else if (arg == "--keys" || arg == "--dump") {
      if (i + 1 >= argc) return Usage(arg + " needs a file name");
      (arg == "--keys" ? keysPath : dumpPath) = argv[++i];
      if (arg == "--keys") headless = true;
    } else if (arg == "--board") {
      if (i + 1 >= argc) return Usage(arg + " needs a board name");
      boardName = argv[++i];
    } else if (arg == "--keytest") {
      keyTest = true;
    } else if (arg.rfind("--", 0) == 0) {
      return Usage("unknown option " + arg);
    } else {
      rest.push_back(arg);
    }
  }
  std::string commandLine;
  for (const auto& word : rest) commandLine += (commandLine.empty() ? "" : " ") + word;

  // Files are mapped into memory for record work; one cut short meanwhile by
  // another program must end the program with the terminal given back.
  CatchBusErrors();

  if (!batchArguments.empty()) return RunBatchCommand(batchArguments, boardName);
  if (auto error = SetUpBoard(boardName)) {
    std::cerr << "davazad: " << *error << "\n";
    return 2;
  }
  if (!headless && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
    std::cerr << "davazad: standard input and output must be a terminal (or use --keys FILE)\n";
    return 2;
  }
  if (!keyTest && !LockBoard()) return 1;

  if (headless) {
    std::ifstream in(keysPath, std::ios::binary);
    if (!in) {
      std::cerr << "davazad: cannot read the key script " << keysPath << "\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ParseKeyScript(text.str());
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
      std::cerr << "davazad: " << keysPath << ": " << error->message << "\n";
      return 2;
    }
    InstallConsole(MakeScriptConsole(std::get<std::vector<ScriptStep>>(std::move(parsed)), dumpPath));
  } else {
    TerminalOptions options;
    const char* noColor = std::getenv("NO_COLOR");
    options.monochrome = noColor && *noColor;
    std::string error;
    auto console = MakeTerminalConsole(options, error);
    if (!console) {
      std::cerr << "davazad: " << error << "\n";
      return 2;
    }
    InstallConsole(std::move(console));
  }

  int status = 0;
  try {
    if (keyTest) {
      RunKeyTest();
    } else {
      RunProgram(commandLine);
    }
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const std::exception& problem) {
    // Whatever escapes, the terminal is given back before the message shows.
    TheConsole().Finish(1);
    std::cerr << "davazad: " << problem.what() << "\n";
    RemoveWorkFolder();
    return 1;
  }
  TheConsole().Finish(status);
  // A failure path that could not write its log says so once the terminal is back.
  if (!FailureExitMessage().empty()) std::cerr << FailureExitMessage() << "\n";
  RemoveWorkFolder();
  return status;
}
