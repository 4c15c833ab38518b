// Debian's chromium, headless, with a fresh profile each time: the DOM of a page as
// the browser built it, and a screenshot. As root it runs without its sandbox,
// which needs a user of its own.
#pragma once

#include <string>

struct BrowserRun {
  int status = -1;
  std::string output;  // standard output only (the browser chatters on standard error)
};

// --dump-dom of the page (a host path).
BrowserRun DumpDom(const std::string& page);
// A PNG of the page as a window of width x height shows it.
BrowserRun Screenshot(const std::string& page, const std::string& png, int width, int height);

// How many pixels of ink (dark pixels) the two PNGs do not share, where ink a
// pixel away from ink in the other image counts as shared: edges that anti-
// aliasing moves a little are forgiven, a glyph that is not the same is not.
// -1 when an image cannot be read or the sizes differ.
int InkApart(const std::string& pngA, const std::string& pngB);
