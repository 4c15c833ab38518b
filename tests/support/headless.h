// Runs the real davazad binary headless and reads its screen dumps.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct ScreenDump {
  std::vector<std::string> rows;        // 25 rows of 80 UTF-8 glyphs
  std::vector<std::string> attributes;  // 25 rows of 160 hex digits
  int tones = 0;
  int beeps = 0;
  // The text of row r (1-25) from column c (1-80), length n (in cells).
  std::string Text(int row, int column, int length) const;
  // The attribute byte of a cell.
  int Attribute(int row, int column) const;
};

struct HeadlessRun {
  int status = -1;
  std::string standardError;
  std::string standardOutput;
  std::vector<ScreenDump> dumps;  // every <dump> and the final screen, in order
  const ScreenDump& Final() const { return dumps.back(); }
};

struct HeadlessOptions {
  std::vector<std::string> arguments;              // after --keys/--dump
  std::map<std::string, std::string> environment;  // added to (or replacing) the current one
  std::vector<std::string> unsetEnvironment;
  std::string workingDirectory;               // "" = a private folder of the run
  std::vector<std::string> wrapper;           // a command the binary runs under (strace ...)
  std::function<void(int pid)> whileRunning;  // called with the process started (the wrapper's), before the wait
};

// Runs davazad --keys SCRIPT --dump FILE [arguments] and parses the dumps.
HeadlessRun RunHeadless(const std::string& script, const HeadlessOptions& options = {});

std::vector<ScreenDump> ParseDumps(const std::string& text);

// A fresh temporary directory removed when the object goes away.
class TempDir {
 public:
  // Under the temporary folder ($TMPDIR or /tmp).
  TempDir();
  // Under the first of $TMPDIR, /tmp and /var/tmp that every user can pass through,
  // for a test whose process of another user must reach it ($TMPDIR may be a
  // private 0700 folder). Empty Path() when none can.
  struct ReachableByOthers {};
  explicit TempDir(ReachableByOthers);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
