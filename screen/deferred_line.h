// A line that long work redraws many times a second (a progress count, the name of
// the record at hand): it is drawn only when the screen is about to be shown, and
// its last state when the work ends, so the screen looks the same at every moment
// anyone can see it while the work does not pay for drawing what nobody sees.
#pragma once

#include <functional>
#include <string>

class DeferredLine {
 public:
  explicit DeferredLine(std::function<void(const std::string&)> draw) : draw_(std::move(draw)) {}
  ~DeferredLine() { Finish(); }
  DeferredLine(const DeferredLine&) = delete;
  DeferredLine& operator=(const DeferredLine&) = delete;

  void Show(const std::string& text);
  // Draws the last text if it is not on the screen yet.
  void Finish();

 private:
  std::function<void(const std::string&)> draw_;
  std::string pending_;
  bool hasPending_ = false;
};
