// The command processor: runs DOS command lines on the host without a shell.
// Words are split at blanks; >NUL, >file and >>file redirect the output; a drive
// change ("C:"), "cd" and "attrib +R/-R" are built in; any other first word is a
// program: a DOS path, a host path (/usr/bin/vi) when no DOS file of that name
// exists, or a bare name looked up in the program's tool folder and then on PATH
// (ignoring case and an .EXE/.COM/.BAT ending). Words that are DOS paths are
// translated to host paths. The screen is suspended while an outside program
// runs, except for a program whose output is redirected: it gets the null device
// as its input, cannot read keys, and runs under the screen as it is.
#pragma once

#include <string>
#include <vector>

struct DosWorld;

struct CommandWords {
  std::vector<std::string> words;  // program and arguments, CP437
  std::string outputFile;          // "" none, "NUL" the null device, else a DOS path
  bool append = false;
};

// Splits a command line into words and its output redirection.
CommandWords SplitCommandLine(const std::string& line);

// Runs the command line and waits for it. Returns the program's exit status
// (128 + the signal for a program killed by one), 0 for a built-in that worked
// and 1 for one that did not (as the command processor reports and goes on; no
// failure is raised), and -1 when the program was not found or not run or the
// output file could not be made. Arguments that are DOS paths become host paths;
// every other text is passed as it is, so nothing on the line can start a second
// command. A DOS executable (an MZ file, or an .EXE/.COM/.BAT the host cannot run)
// runs as DAVAZAD_DOSRUN's words + its host path + the arguments, and without
// DAVAZAD_DOSRUN not at all. The program runs in the current DOS directory.
int RunCommandLine(DosWorld& dos, const std::string& line);

enum class CommandKind { kHost, kDos, kNotFound };
// What RunCommandLine would start for the line's first word: a host program, a
// DOS executable run through DAVAZAD_DOSRUN, or nothing (not found, a drive that
// is not mapped, a DOS executable without a runner, a file that cannot run).
// Built-ins count as not found.
CommandKind KindOfCommand(DosWorld& dos, const std::string& line);

// The user's own editor command: $VISUAL, else $EDITOR, else sensible-editor or
// editor where one can be run (as Debian sets them up), as CP437 text; "" for none.
std::string UserEditorCommand(DosWorld& dos);

// The interactive shell ($SHELL, else /bin/sh) for "D^os".
void RunInteractiveShell(DosWorld& dos);

// The tool folder beside the binary (build tree) or where the configured install
// directories put it (installed tree); "" when there is none.
std::string ToolFolder();
// One line saying the tool folder is missing, or "" when it is there.
std::string MissingToolFolderNotice();
