// A line that long work redraws many times a second (a progress count, the name of
// the record at hand): it is drawn only when the screen is about to be shown, and
// its last state when the work ends, so the screen looks the same at every moment
// anyone can see it while the work does not pay for drawing what nobody sees.
// What is drawn is kept as a value (a pair of numbers, a record number) that
// becomes text only when drawn, so showing costs no more than storing it.
#pragma once

#include <functional>
#include <utility>

#include "screen/text_screen.h"

template <typename Value>
class Deferred {
 public:
  explicit Deferred(std::function<void(const Value&)> draw) : draw_(std::move(draw)) {}
  ~Deferred() { Finish(); }
  Deferred(const Deferred&) = delete;
  Deferred& operator=(const Deferred&) = delete;

  template <typename V>
  void Show(V&& value) {
    pending_ = std::forward<V>(value);
    hasPending_ = true;
    // Asking the console costs more than storing the value, so it is asked at every
    // sixteenth call: the screen then shows the value of that moment, a few calls
    // after it could have been shown, which no one can tell at thirty frames a second.
    if (++calls_ % 16 == 0 && DisplayDue()) Finish();
  }
  // Draws the last value if it is not on the screen yet.
  void Finish() {
    if (!hasPending_) return;
    hasPending_ = false;
    draw_(pending_);
  }

 private:
  std::function<void(const Value&)> draw_;
  Value pending_{};
  bool hasPending_ = false;
  unsigned calls_ = 0;
};
