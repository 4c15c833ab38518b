// The window drawer: a framed box in one of six line styles, an inner division,
// a shadow and a title, from one window request that is normalised in place.
#pragma once

#include <string>

// Written with designated initializers; what a call does not name keeps its default.
struct WindowRequest {
  int top = 1;  // rows 1-25 and columns 1-80 of the frame's corners
  int left = 1;
  int bottom = 2;
  int right = 2;
  int foreground = 0;
  int background = 7;
  int layout = 0;      // the inner division, 0-9 (0: none)
  int frameStyle = 0;  // the line style, 0-5
  int shadow = -1;     // -1 none, 0-15 blocks in that colour, 16 grey, 17 dimmed
  int animation = 0;
  std::string title;
};

// The two windows many screens share: the large work window with its title row
// (rows 4-22), and the small grey-blue window of waits and message boxes.
inline WindowRequest WorkWindow() {
  return {.top = 4, .left = 5, .bottom = 22, .right = 75, .layout = 2, .frameStyle = 5, .shadow = 16};
}
inline WindowRequest NoticeWindow() {
  return {.top = 8, .left = 20, .bottom = 15, .right = 60, .background = 3, .frameStyle = 2, .shadow = 0};
}

// Normalises the request in place and draws it.
void DrawWindow(WindowRequest& request);
// The same for a request written at the call.
void DrawWindow(WindowRequest&& request);
