/*
 * Draws a text when the display is due, else keeps the newest for Finish.
 */
#include "screen/deferred_line.h"

#include "screen/text_screen.h"

void DeferredLine::Show(const std::string& text) {
  if (DisplayDue()) {
    // An older pending text must not overwrite this one later.
    hasPending_ = false;
    draw_(text);
    return;
  }
  pending_ = text;
  hasPending_ = true;
}

void DeferredLine::Finish() {
  if (!hasPending_) return;
  hasPending_ = false;
  draw_(pending_);
}
