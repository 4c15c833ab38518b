#include "terminal/shell_banner.h"

#include "dos/cp437.h"
#include "terminal/screen_diff.h"
#include "terminal/terminal_caps.h"

namespace {

class BannerWriter final : public CellWriter {
 public:
  BannerWriter(std::string& out, bool colours, bool utf8) : out_(out), colours_(colours), utf8_(utf8) {}

  void Run(const CellRun& run) override {
    if (colours_) {
      int fg = run.attribute & 15;
      int bg = (run.attribute >> 4) & 7;
      out_ += "\x1b[0;" + std::to_string((fg >= 8 ? 90 : 30) + CursesColour(fg & 7)) + ";" +
              std::to_string(40 + CursesColour(bg)) + "m";
    }
    for (char c : run.characters) {
      auto ch = static_cast<std::uint8_t>(c);
      if (utf8_)
        cp437::AppendUtf8(out_, cp437::kToUnicode[ch]);
      else
        out_ += ch >= 0x20 && ch < 0x7F ? c : AsciiFor(ch);
    }
  }

  void RowEnd(int) override { out_ += "\x1b[0m\r\n"; }

 private:
  std::string& out_;
  bool colours_;
  bool utf8_;
};

}  // namespace

std::string ShellBannerBytes(const CellScreen& screen, int rows, bool colours, bool utf8) {
  std::string out = "\x1b[H\x1b[2J";
  BannerWriter writer(out, colours, utf8);
  SendRows(screen, rows, writer);
  return out;
}
