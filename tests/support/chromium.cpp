#include "support/chromium.h"

#include <unistd.h>

#include <vector>

#include "support/headless.h"
#include "tools/fixture/run_tool.h"

namespace {

BrowserRun RunBrowser(std::vector<std::string> arguments, const std::string& page) {
  TempDir profile;
  std::vector<std::string> argv = {"/bin/sh",
                                   "-c",
                                   "exec \"$@\" 2>/dev/null",
                                   "sh",
                                   "chromium",
                                   "--headless",
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--hide-scrollbars",
                                   "--force-device-scale-factor=1",
                                   "--user-data-dir=" + profile.Path()};
  if (::geteuid() == 0) argv.push_back("--no-sandbox");
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  argv.push_back("file://" + page);
  // Its crash reports and caches go under HOME whatever the profile: the profile
  // folder is HOME too, so nothing lands in the user's.
  fixture::ToolOptions options;
  options.environment = {
      {"HOME", profile.Path()}, {"XDG_CONFIG_HOME", profile / "config"}, {"XDG_CACHE_HOME", profile / "cache"}};
  const fixture::ToolRun run = fixture::RunTool(argv, options);
  return {run.status, run.output};
}

}  // namespace

BrowserRun DumpDom(const std::string& page) { return RunBrowser({"--dump-dom"}, page); }

BrowserRun Screenshot(const std::string& page, const std::string& png, int width, int height) {
  return RunBrowser({"--window-size=" + std::to_string(width) + "," + std::to_string(height), "--screenshot=" + png},
                    page);
}

int InkApart(const std::string& pngA, const std::string& pngB) {
  const fixture::ToolRun run = fixture::RunTool(
      {"/usr/bin/python3", "-c",
       "import sys\n"
       "from PIL import Image, ImageChops, ImageFilter\n"
       "a, b = (Image.open(p).convert('L') for p in sys.argv[1:3])\n"
       "if a.size != b.size: print(-1); sys.exit()\n"
       "ink = lambda im: im.point(lambda v: 255 if v < 128 else 0)\n"
       "ia, ib = ink(a), ink(b)\n"
       "near = lambda im: im.filter(ImageFilter.MaxFilter(3))\n"
       "apart = lambda x, y: ImageChops.subtract(x, near(y))\n"
       "print(sum(1 for v in apart(ia, ib).getdata() if v) + sum(1 for v in apart(ib, ia).getdata() if v))\n",
       pngA, pngB});
  if (run.status != 0) return -1;
  return std::stoi(run.output);
}
