// The window drawer: a framed box in one of six line styles, an inner division,
// a shadow and a title, from one window request that is normalised in place.
#pragma once

#include <cstdint>
#include <string>

struct WindowRequest {
  int top = 1;
  int left = 1;
  int bottom = 2;
  int right = 2;
  std::int16_t foreground = 0;
  std::int16_t background = 7;
  std::int16_t layout = 0;
  std::int16_t frameStyle = 0;
  std::int16_t shadow = -1;
  std::int16_t animation = 0;
  std::string title;
};

// Normalises the request in place and draws it.
void DrawWindow(WindowRequest& request);

// Convenience for the callers that pass fixed values.
void DrawWindow(int top, int left, int bottom, int right, int foreground, int background, int layout,
                int frameStyle, int shadow, int animation, const std::string& title);
