// Running command lines: the built-ins, and outside programs started directly
// with fork and execv (never through a shell), so that file names and other
// texts on a command line are only ever arguments.
#include "command/command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "command/command_lookup.h"
#include "dos/cp437.h"
#include "dos/dos_drives.h"
#include "dos/dos_file.h"
#include "dos/dos_paths.h"
#include "dos/dos_search.h"
#include "dos/dos_text.h"
#include "dos/failure.h"
#include "terminal/cell_screen.h"
#include "terminal/console.h"

namespace {

bool IsDriveText(const std::string& word) {
  return word.size() >= 2 && std::isalpha(static_cast<unsigned char>(word[0])) && word[1] == ':';
}

bool IsDosPathWord(const std::string& word) { return word.find('\\') != std::string::npos || IsDriveText(word); }

// The host text of one argument: DOS paths become host paths, everything is UTF-8.
std::string HostArgument(DosWorld& dos, const std::string& word) {
  if (IsDosPathWord(word)) {
    std::optional<std::string> host;
    WithFailureExpected(dos, [&] {
      host = HostPath(dos, word);
      return true;
    });
    if (host) return *host;
  }
  return cp437::ToUtf8(word);
}

int RunAttrib(DosWorld& dos, const std::vector<std::string>& words) {
  int change = 0;  // +1 set, -1 clear read-only
  std::vector<std::string> files;
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string upper = UpperAscii(words[i]);
    if (upper == "+R" || upper == "-R")
      change = upper[0] == '+' ? 1 : -1;
    else if (upper[0] != '+' && upper[0] != '-' && upper[0] != '/')
      files.push_back(words[i]);
  }
  if (change == 0) return 0;  // showing attributes has no place on this screen
  bool allDone = true;
  for (const auto& pattern : files) {
    std::vector<std::string> targets;
    if (pattern.find_first_of("*?") == std::string::npos) {
      targets.push_back(pattern);
    } else {
      std::size_t cut = pattern.find_last_of("\\/:");
      std::string folder = cut == std::string::npos ? "" : pattern.substr(0, cut + 1);
      DirectorySearch search;
      if (WithFailureExpected(dos, [&] { return search.First(dos, pattern, 0x27); })) do
          targets.push_back(folder + search.Entry().name);
        while (search.Next());
    }
    if (targets.empty()) allDone = false;
    for (const auto& target : targets)
      allDone = WithFailureExpected(dos, [&] { return SetReadOnly(dos, target, change > 0); }) && allDone;
  }
  return allDone ? 0 : 1;
}

// "cd", "chdir", and "cd\DIR" / "cd.." written without a blank.
std::optional<std::string> CdArgument(const std::vector<std::string>& words) {
  std::string first = UpperAscii(words[0]);
  for (const char* name : {"CD", "CHDIR"}) {
    std::string n = name;
    if (first == n) return words.size() > 1 ? words[1] : "";
    if (first.rfind(n, 0) == 0 && std::string("\\/.").find(first[n.size()]) != std::string::npos)
      return words[0].substr(n.size());
  }
  return std::nullopt;
}

int OpenOutput(DosWorld& dos, const CommandWords& command) {
  if (command.outputFile.empty()) return -1;
  std::string upper = UpperAscii(command.outputFile);
  std::string host = "/dev/null";
  if (upper != "NUL" && upper != "NUL:") {
    std::optional<std::string> resolved;
    WithFailureExpected(dos, [&] {
      resolved = HostPath(dos, command.outputFile);
      return true;
    });
    if (!resolved) return -2;
    host = *resolved;
  }
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (command.append ? O_APPEND : O_TRUNC);
  int fd = ::open(host.c_str(), flags, 0666);
  return fd < 0 ? -2 : fd;
}

// Where a started program's standard streams go; -1 leaves one as it is.
struct ChildStreams {
  int input = -1;
  int output = -1;
  int errors = -1;
};

// Starts argv[0] with the arguments and the streams in workingDirectory, and
// waits. -1 when it could not be started.
int SpawnAndWait(const std::vector<std::string>& argv, const ChildStreams& streams,
                 const std::string& workingDirectory) {
  std::vector<char*> pointers;
  for (const auto& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
  pointers.push_back(nullptr);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  // Like system(): the program waits, the child gets the keyboard's signals.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (streams.input >= 0) ::dup2(streams.input, STDIN_FILENO);
    if (streams.output >= 0) ::dup2(streams.output, STDOUT_FILENO);
    if (streams.errors >= 0) ::dup2(streams.errors, STDERR_FILENO);
    if (!workingDirectory.empty()) (void)!::chdir(workingDirectory.c_str());
    ::execv(pointers[0], pointers.data());
    int error = errno;
    (void)!::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(report[1]);
  int status = -1;
  if (child > 0) {
    int error = 0;
    ssize_t n;
    do n = ::read(report[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    int waitStatus = 0;
    while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {}
    if (n <= 0) status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  }
  ::close(report[0]);
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  return status;
}

// A program that has the terminal: the screen is handed over while it runs.
// bannerRows: the top rows of the screen shown above an interactive program.
int SpawnInTerminal(const std::vector<std::string>& argv, int outputFd, const std::string& workingDirectory,
                    int bannerRows = 0) {
  int status = -1;
  WithTerminalSuspended([&] {
    if (bannerRows > 0) TheConsole().ShowTopRows(TheScreen(), bannerRows);
    status = SpawnAndWait(argv, {-1, outputFd, -1}, workingDirectory);
  });
  return status;
}

// Shows what a quiet program wrote on its error stream on the terminal's own
// screen, where it stays readable after the program ends.
void ShowErrorText(int errorsFd) {
  constexpr off_t kShownBytes = 64 * 1024;
  off_t size = ::lseek(errorsFd, 0, SEEK_END);
  if (size <= 0) return;
  std::string text(static_cast<std::size_t>(std::min(size, kShownBytes)), '\0');
  ssize_t n = ::pread(errorsFd, text.data(), text.size(), 0);
  if (n <= 0) return;
  text.resize(static_cast<std::size_t>(n));
  WithTerminalSuspended([&] {
    for (std::size_t done = 0; done < text.size();) {
      ssize_t written = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
  });
}

// A program whose output goes to a file and which gets no keys (its input is
// the null device) runs while the screen stays as it was last shown: no switch
// to the terminal's own screen and back, and nothing drawn just for its run
// (the band cleared for an archiver's progress) is sent. Its error text is kept
// and shown only if there is any.
int SpawnQuietly(const std::vector<std::string>& argv, int outputFd, const std::string& workingDirectory) {
  int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int errors = ::memfd_create("davazad-errors", MFD_CLOEXEC);
  int status = SpawnAndWait(argv, {input, outputFd, errors}, workingDirectory);
  if (input >= 0) ::close(input);
  if (errors >= 0) {
    ShowErrorText(errors);
    ::close(errors);
  }
  return status;
}

// The program a command's first word names: a DOS path (a drive that is not
// mapped names nothing), a host path such as /usr/bin/vi when no DOS file of
// that name exists, or a bare name looked up in the tool folder and on PATH.
std::optional<std::string> FindProgram(DosWorld& dos, const std::string& word) {
  if (IsDosPathWord(word) || word.find('/') != std::string::npos) {
    std::optional<std::string> host;
    WithFailureExpected(dos, [&] {
      host = HostPath(dos, word);
      return true;
    });
    if (host) {
      std::size_t slash = host->rfind('/');
      if (auto found = FindProgramIn(host->substr(0, slash == 0 ? 1 : slash), host->substr(slash + 1))) return found;
    }
    if (word[0] != '/') return std::nullopt;
    std::string hostWord = cp437::ToUtf8(word);
    std::size_t slash = hostWord.rfind('/');
    return FindProgramIn(hostWord.substr(0, slash == 0 ? 1 : slash), hostWord.substr(slash + 1));
  }
  return FindProgramOnSearchPath(cp437::ToUtf8(word));
}

// The command line that runs a DOS executable through DAVAZAD_DOSRUN, if set.
std::optional<std::vector<std::string>> DosRunner(const std::string& program) {
  const char* runner = std::getenv("DAVAZAD_DOSRUN");
  if (!runner || !*runner) return std::nullopt;
  std::vector<std::string> argv = SplitCommandLine(runner).words;
  if (argv.empty()) return std::nullopt;
  if (argv[0].find('/') == std::string::npos) {
    auto found = FindProgramOnSearchPath(argv[0]);
    if (!found) return std::nullopt;
    argv[0] = *found;
  }
  argv.push_back(program);
  return argv;
}

// The words that start the program of a command's first word (the runner's and
// the program's host path for a DOS executable); empty when nothing would run.
std::vector<std::string> ProgramWords(DosWorld& dos, const std::string& word, CommandKind& kind) {
  kind = CommandKind::kNotFound;
  auto program = FindProgram(dos, word);
  if (!program) return {};
  switch (KindOfProgram(*program)) {
    case ProgramKind::kHost: kind = CommandKind::kHost; return {*program};
    case ProgramKind::kDos: {
      auto runner = DosRunner(*program);
      if (!runner) return {};
      kind = CommandKind::kDos;
      return *runner;
    }
    case ProgramKind::kNone: break;
  }
  return {};
}

std::string WorkingDirectoryHost(DosWorld& dos) {
  std::optional<std::string> host;
  WithFailureExpected(dos, [&] {
    host = HostPath(dos, CurrentDrive(dos) + CurrentDirectory(dos));
    return true;
  });
  return host.value_or("");
}

}  // namespace

int RunCommandLine(DosWorld& dos, const std::string& line) {
  CommandWords command = SplitCommandLine(line);
  if (command.words.empty()) return 0;
  const auto& words = command.words;
  if (words.size() == 1 && words[0].size() == 2 && IsDriveText(words[0]))
    return WithFailureExpected(dos, [&] { return ChangeDrive(dos, words[0]); }) ? 0 : 1;
  if (auto directory = CdArgument(words)) {
    if (directory->empty() || (directory->size() == 2 && IsDriveText(*directory))) return 0;
    return WithFailureExpected(dos, [&] { return ChangeDirectory(dos, *directory); }) ? 0 : 1;
  }
  if (UpperAscii(words[0]) == "ATTRIB") return RunAttrib(dos, words);

  CommandKind kind = CommandKind::kNotFound;
  std::vector<std::string> argv = ProgramWords(dos, words[0], kind);
  if (argv.empty()) return -1;
  for (std::size_t i = 1; i < words.size(); ++i) argv.push_back(HostArgument(dos, words[i]));
  int output = OpenOutput(dos, command);
  if (output == -2) return -1;
  int status = output >= 0 ? SpawnQuietly(argv, output, WorkingDirectoryHost(dos))
                           : SpawnInTerminal(argv, output, WorkingDirectoryHost(dos));
  if (output >= 0) ::close(output);
  return status;
}

void RunInteractiveShell(DosWorld& dos) {
  const char* shell = std::getenv("SHELL");
  std::string program = shell && *shell == '/' && ::access(shell, X_OK) == 0 ? shell : "/bin/sh";
  // The shell runs under the "back to the program" rows drawn before it.
  SpawnInTerminal({program}, -1, WorkingDirectoryHost(dos), 3);
}

CommandKind KindOfCommand(DosWorld& dos, const std::string& line) {
  CommandWords command = SplitCommandLine(line);
  CommandKind kind = CommandKind::kNotFound;
  if (!command.words.empty()) ProgramWords(dos, command.words[0], kind);
  return kind;
}

std::string UserEditorCommand(DosWorld& dos) {
  for (const char* name : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    // Kept as typed where CP437 cannot hold it: the command processor's text is CP437.
    return cp437::FromUtf8(value).value_or(value);
  }
  // Debian's choice for the user (select-editor) and for the system (the editor
  // alternative).
  for (const char* name : {"sensible-editor", "editor"})
    if (KindOfCommand(dos, name) != CommandKind::kNotFound) return name;
  return "";
}
