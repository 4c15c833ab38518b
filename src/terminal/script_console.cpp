#include "terminal/script_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "dos/exit_status.h"
#include "dos/wall_clock.h"
#include "terminal/cell_screen.h"

namespace {

class ScriptConsole final : public Console {
 public:
  ScriptConsole(std::vector<ScriptStep> steps, std::string dumpPath, std::function<void()> atEnd)
      : steps_(std::move(steps)),
        dumpPath_(std::move(dumpPath)),
        atEnd_(std::move(atEnd)),
        start_(SecondsSinceMidnight()) {}

  void Present(const CellScreen&) override {}
  void PresentSoon(const CellScreen&) override {}
  // Only a dump shows the screen, and no dump comes while work goes on.
  bool PresentDue() const override { return false; }

  std::string ReadKey() override {
    if (UsedUp()) End();
    const ScriptStep& step = steps_[next_++];
    if (step.kind == ScriptStep::kWait) {
      elapsed_ += step.seconds;
      return {};
    }
    return step.key;
  }

  std::string WaitKey(double seconds) override {
    double deadline = elapsed_ + seconds;
    for (;;) {
      if (seconds >= 0 && elapsed_ >= deadline) return {};
      if (UsedUp()) {
        if (seconds < 0) End();
        elapsed_ = deadline;  // the time passes
        return {};
      }
      std::string key = ReadKey();
      if (!key.empty()) return key;
    }
  }

  double Clock() override { return start_ + elapsed_; }
  void PlayTones(const std::string&) override { ++tones_; }
  void Beep() override { ++beeps_; }
  void Suspend() override {}
  void Resume() override {}
  void ShowTopRows(const CellScreen&, int) override {}
  void Finish(int) override { Dump(); }
  bool Monochrome() const override { return false; }

 private:
  // Writes the dumps that come next; true when no key or wait is left.
  bool UsedUp() {
    while (next_ < steps_.size() && steps_[next_].kind == ScriptStep::kDump) {
      Dump();
      ++next_;
    }
    return next_ >= steps_.size();
  }
  void Dump() { WriteScreenDump(dumpPath_, tones_, beeps_); }
  [[noreturn]] void End() {
    if (atEnd_) atEnd_();
    throw ProgramExit{exit_status::kScriptUsedUp};
  }

  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  std::string dumpPath_;
  std::function<void()> atEnd_;
  double start_;
  double elapsed_ = 0;
  int tones_ = 0;
  int beeps_ = 0;
};

}  // namespace

void WriteScreenDump(const std::string& path, int tones, int beeps) {
  const CellScreen& screen = TheScreen();
  // Made in one piece of memory: the dump is the largest thing a short run writes.
  std::string text;
  text.reserve(kScreenRows * (kScreenColumns * 5 + 2) + 64);
  AppendScreenCharacterLines(screen, text);
  text += "--\n";
  AppendScreenAttributeLines(screen, text);
  text += "== tones=" + std::to_string(tones) + " beeps=" + std::to_string(beeps) + "\n";
  // Through stdio: the C++ streams would set up their locale machinery at every start.
  if (path.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return;
  }
  // One write to the end of the file: a stream would first ask the file for its
  // position, its status and whether it is a terminal.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

std::unique_ptr<Console> MakeScriptConsole(std::vector<ScriptStep> steps, std::string dumpPath,
                                           std::function<void()> atEnd) {
  return std::make_unique<ScriptConsole>(std::move(steps), std::move(dumpPath), std::move(atEnd));
}
