// A program running in a real terminal: a detached tmux session on a socket of its
// own, driven by send-keys and read back with capture-pane. The socket and the
// HOME of everything the session runs (a shell's history, an editor's state) lie
// in a private temporary folder, so no session meets another's server or the
// user's own files.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/headless.h"

inline std::string ShellQuote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string RunCapturingOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> chunk;
  std::size_t n;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), n);
  pclose(pipe);
  return output;
}

// A process and all its descendants (none for 0).
inline std::vector<pid_t> WithDescendants(pid_t root) {
  std::vector<pid_t> pids;
  if (root <= 0) return pids;
  pids.push_back(root);
  for (std::size_t i = 0; i < pids.size(); ++i) {
    const std::string p = std::to_string(pids[i]);
    std::FILE* children = std::fopen(("/proc/" + p + "/task/" + p + "/children").c_str(), "r");
    if (!children) continue;
    for (int child; std::fscanf(children, "%d", &child) == 1;) pids.push_back(child);
    std::fclose(children);
  }
  return pids;
}

// True while the process runs (a zombie has ended).
inline bool Running(pid_t pid) {
  std::string stat;
  if (std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
    char chunk[512];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) stat.append(chunk, n);
    std::fclose(file);
  }
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

class TmuxSession {
 public:
  // command is a shell command line run in the pane of a width x height terminal.
  TmuxSession(const std::string& command, int width = 80, int height = 25) {
    std::filesystem::create_directory(home_);
    Tmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " " + ShellQuote(command) +
         " \\; set -g remain-on-exit on \\; set -s escape-time 0");
  }
  // The server goes, and the session's programs with it: the folders a test made
  // for them are removed only once nothing runs there any more (a program ending
  // on the hangup may still write while a folder is being removed).
  ~TmuxSession() {
    const std::vector<pid_t> programs = WithDescendants(ProgramPid());
    Tmux("kill-server");
    WaitUntil([&] {
      for (pid_t pid : programs)
        if (Running(pid)) return false;
      return true;
    });
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The server and what it starts run in a UTF-8 locale whatever the machine's is;
  // a test that wants another sets it in its command.
  std::string Tmux(const std::string& arguments) const {
    return RunCapturingOutput("LC_ALL=C.UTF-8 HOME=" + ShellQuote(home_) + " tmux -S " + ShellQuote(socket_) +
                              " -f /dev/null " + arguments + " 2>/dev/null");
  }
  void SendKeys(const std::string& keys) const { Tmux("send-keys " + keys); }
  void SendText(const std::string& text) const { Tmux("send-keys -l " + ShellQuote(text)); }
  // Raw bytes, as a terminal of another type would send them for a key.
  void SendBytes(const std::string& bytes) const {
    std::string hex;
    for (unsigned char byte : bytes) {
      char digits[4];
      std::snprintf(digits, sizeof digits, " %02x", byte);
      hex += digits;
    }
    Tmux("send-keys -H" + hex);
  }
  // The screen as lines of text; with escapes, with the colour escapes of each cell.
  std::string Capture(bool escapes = false) const {
    return Tmux(std::string("capture-pane -p") + (escapes ? " -e" : ""));
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::string text = Capture();
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  // The text of a row (1-based), trailing blanks removed.
  std::string Row(int row) const {
    auto lines = Lines();
    if (row < 1 || row > static_cast<int>(lines.size())) return {};
    std::string line = lines[row - 1];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
  }
  std::string Format(const std::string& format) const {
    std::string value = Tmux("display -p " + ShellQuote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  bool Dead() const { return Format("#{pane_dead}") == "1"; }
  int ExitStatus() const { return std::atoi(Format("#{pane_dead_status}").c_str()); }
  pid_t ProgramPid() const { return static_cast<pid_t>(std::atoi(Format("#{pane_pid}").c_str())); }

  // Polls until done() holds or a few seconds have passed.
  static bool WaitUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }
  bool WaitForRow(int row, const std::string& text) const {
    return WaitUntil([&] { return Row(row) == text; });
  }
  bool WaitForText(const std::string& text) const {
    return WaitUntil([&] { return Capture().find(text) != std::string::npos; });
  }
  bool WaitForExit() const {
    return WaitUntil([&] { return Dead(); });
  }

 private:
  TempDir folder_;
  std::string socket_ = folder_ / "tmux";
  std::string home_ = folder_ / "home";
};

// The key test of the real binary in a terminal of type term.
inline std::string KeyTestCommand(const std::string& term, const std::string& environment = "") {
  return "exec env TERM=" + term + " " + environment + " " + ShellQuote(DAVAZAD_BINARY) + " --keytest";
}

// The key test run from a shell that prints its exit status as "rc=N" and stays,
// so the terminal can be inspected after the program ended.
inline std::string KeyTestInShell(const std::string& term, const std::string& environment = "") {
  std::string command = KeyTestCommand(term, environment).substr(5);  // without exec
  return command + "; echo rc=$?; exec sleep 600";
}

// The process id of the program the pane's shell started.
inline pid_t ChildOf(pid_t parent) {
  std::string children =
      RunCapturingOutput("cat /proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  return static_cast<pid_t>(std::atoi(children.c_str()));
}
