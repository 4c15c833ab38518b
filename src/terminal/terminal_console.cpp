#include "terminal/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <thread>

#include "dos/bus_error.h"
#include "dos/cp437.h"
#include "dos/locale_text.h"
#include "dos/wall_clock.h"
#include "terminal/cell_screen.h"
#include "terminal/close_terminal_types.h"
#include "terminal/console.h"
#include "terminal/key_decoder.h"
#include "terminal/printed_line.h"
#include "terminal/screen_diff.h"
#include "terminal/shell_banner.h"
#include "terminal/spelled_letters.h"
#include "terminal/terminal_caps.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminfo_keys.h"

namespace {

// What leaves the full screen: normal attributes, the cursor shown, the
// terminal's own screen back, the cursor on a fresh line.
std::string ResetBytes() {
  std::string bytes;
  for (const char* name : {"sgr0", "cnorm", "rmcup"}) {
    char* capability = tigetstr(const_cast<char*>(name));
    if (capability && capability != reinterpret_cast<char*>(-1)) bytes += capability;
  }
  return bytes + "\r\n";
}

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Puts one cell into curses' screen (row and column from 0).
void PutCell(int row, int column, std::uint8_t ch, const CellLook& look, bool utf8) {
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  if (look.underline) attrs |= A_UNDERLINE;
  if (!utf8) {
    if (char letter = AcsLetterFor(ch)) {
      mvaddch(row, column, NCURSES_ACS(letter) | attrs | COLOR_PAIR(look.pair));
      return;
    }
  }
  wchar_t glyph[2] = {static_cast<wchar_t>(cp437::kToUnicode[ch]), 0};
  if (!utf8 && ch >= 0x7F) {
    char multibyte[MB_LEN_MAX];
    std::mbstate_t state{};
    if (std::wcrtomb(multibyte, glyph[0], &state) == static_cast<std::size_t>(-1))
      glyph[0] = static_cast<wchar_t>(AsciiFor(ch));
  } else if (!utf8 && ch < 0x20) {
    glyph[0] = static_cast<wchar_t>(AsciiFor(ch));
  }
  cchar_t cell;
  setcchar(&cell, glyph, attrs, static_cast<short>(look.pair), nullptr);
  mvadd_wch(row, column, &cell);
}

// Which CP437 bytes PutCell shows as themselves in this locale.
ShownGlyphs GlyphsShown(bool utf8) {
  ShownGlyphs shown{};
  for (int b = 0; b < 256; ++b) {
    char multibyte[MB_LEN_MAX];
    std::mbstate_t state{};
    shown[b] = utf8 || AcsLetterFor(static_cast<std::uint8_t>(b)) != 0 || (b >= 0x20 && b < 0x7F) ||
               (b >= 0x7F && std::wcrtomb(multibyte, static_cast<wchar_t>(cp437::kToUnicode[b]), &state) !=
                                 static_cast<std::size_t>(-1));
  }
  return shown;
}

// The cells go into curses' screen; refresh() sends them.
class CursesWriter final : public CellWriter {
 public:
  CursesWriter(ColourMode mode, bool utf8) : mode_(mode), utf8_(utf8) {}

  void Run(const CellRun& run) override {
    CellLook look = LookOf(run.attribute, mode_);
    for (std::size_t i = 0; i < run.characters.size(); ++i)
      PutCell(run.row - 1, run.column - 1 + static_cast<int>(i), static_cast<std::uint8_t>(run.characters[i]), look,
              utf8_);
  }

  void RowEnd(int) override {}

 private:
  ColourMode mode_;
  bool utf8_;
};

constexpr double kPresentIntervalMs = 1000.0 / 30;
constexpr double kLongestPollMs = 250;

class TerminalConsole final : public Console {
 public:
  TerminalConsole(SCREEN* screen, ColourMode mode, double escDelayMs, std::vector<KeySequence> keyMap, bool catchesStop)
      : screen_(screen),
        mode_(mode),
        catchesStop_(catchesStop),
        utf8_(LocaleIsUtf8()),
        glyphs_(GlyphsShown(utf8_)),
        decoder_(std::move(keyMap), escDelayMs) {
    InitialisePairs();
    CheckSize();
  }

  ~TerminalConsole() override { Restore(false); }

  void Present(const CellScreen& screen) override {
    std::lock_guard<std::recursive_mutex> curses(curses_);
    ActOnSignals();
    Draw(screen);
    lastPresentMs_ = NowMs();
    std::lock_guard<std::mutex> pending(pendingMutex_);
    pending_ = false;  // the screen as it is now is shown
  }

  // A change that comes too soon after the last showing is not dropped: the
  // presenter shows it once the interval is over, also when the program then
  // spends seconds in a step that draws nothing (a flush on a slow disk), so the
  // screen always shows the work as it was a moment ago.
  void PresentSoon(const CellScreen& screen) override {
    if (PresentDue()) {
      Present(screen);
      return;
    }
    bool wake = false;
    {
      std::lock_guard<std::mutex> pending(pendingMutex_);
      pendingScreen_ = screen;
      wake = !pending_;
      pending_ = true;
      if (!presenter_.joinable() && !suspended_ && !restored_) presenter_ = std::thread([this] { PresentLater(); });
    }
    if (wake) wakePresenter_.notify_one();
  }

  void PassUnknownInput() override { decoder_.PassUnknownInput(); }

  bool PresentDue() const override {
    return gEndSignal || gStopRequested || gResized || NowMs() - lastPresentMs_ >= kPresentIntervalMs;
  }

  std::string ReadKey() override {
    Present(TheScreen());
    ReadAvailable(0);
    return NextKey(nullptr);
  }

  std::string WaitKey(double seconds) override {
    Present(TheScreen());
    double deadline = seconds < 0 ? -1 : NowMs() + seconds * 1000;
    for (;;) {
      double decideInMs = -1;
      std::string key = NextKey(&decideInMs);
      if (!key.empty()) return key;
      double timeoutMs = decideInMs;
      if (deadline >= 0) {
        double left = deadline - NowMs();
        if (left <= 0) return {};
        if (timeoutMs < 0 || left < timeoutMs) timeoutMs = left;
      }
      // A signal that lands just before poll() would not interrupt it; waking now
      // and then bounds how late it is seen.
      if (timeoutMs < 0 || timeoutMs > kLongestPollMs) timeoutMs = kLongestPollMs;
      ReadAvailable(static_cast<int>(timeoutMs) + 1);
      Present(TheScreen());
    }
  }

  double Clock() override { return SecondsSinceMidnight(); }
  void PlayTones(const std::string&) override { Beep(); }
  void Beep() override {
    std::lock_guard<std::recursive_mutex> curses(curses_);
    beep();
  }

  void Suspend() override {
    if (suspended_ || restored_) return;
    // No second thread while another program has the terminal (or is started).
    StopPresenter();
    std::lock_guard<std::recursive_mutex> curses(curses_);
    def_prog_mode();
    endwin();
    suspended_ = true;
    NoteLent(diff_);
    // While an outside program has the terminal, Ctrl+Z stops it and us together.
    if (catchesStop_) CatchStop(false);
  }

  void Resume() override {
    if (!suspended_ || restored_) return;
    std::lock_guard<std::recursive_mutex> curses(curses_);
    if (catchesStop_) CatchStop(true);
    // Ctrl+C typed while the outside program ran was meant for that program.
    if (gEndSignal == SIGINT) gEndSignal = 0;
    reset_prog_mode();
    suspended_ = false;
    // What the outside program left on the terminal is unknown: draw every cell.
    clearok(curscr, TRUE);
    NoteBack(diff_);
    RefreshSize();
  }

  void ShowTopRows(const CellScreen& screen, int rows) override {
    if (!suspended_) return;
    std::string out = ShellBannerBytes(Spelled(screen), rows, mode_ != ColourMode::kMonochrome, utf8_);
    (void)!::write(STDOUT_FILENO, out.data(), out.size());
  }

  void Finish(int) override { Restore(false); }

  bool Monochrome() const override { return mode_ == ColourMode::kMonochrome; }

 private:
  void InitialisePairs() {
    if (mode_ == ColourMode::kMonochrome) return;
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int attribute = 0; attribute < 128; ++attribute) {
      CellLook look = LookOf(static_cast<std::uint8_t>(attribute), mode_);
      if (look.pair > 0) init_pair(static_cast<short>(look.pair), look.foreground, look.background);
    }
  }

  // Ends the program when a signal asked for it; a stop or a resize is handled here.
  void ActOnSignals() {
    if (gEndSignal) {
      int signal = gEndSignal;
      Restore(signal == SIGHUP);
      throw ProgramExit{128 + signal};
    }
    if (gStopRequested) {
      gStopRequested = 0;
      Suspend();
      raise(SIGTSTP);  // stopped here until fg
      Resume();
    }
    if (gResized) {
      gResized = 0;
      RefreshSize();
    }
  }

  void RefreshSize() {
    std::lock_guard<std::recursive_mutex> curses(curses_);
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resizeterm(size.ws_row, size.ws_col);
    CheckSize();
  }

  void CheckSize() {
    int height = 0, width = 0;
    getmaxyx(stdscr, height, width);
    bool tooSmall = height < kScreenRows || width < kScreenColumns;
    NoteResize(diff_, !tooSmall);
    erase();
    if (tooSmall) {
      std::string notice = "Terminal zu klein: " + std::to_string(width) + "x" + std::to_string(height) +
                           ", gebraucht " + std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows);
      mvaddnstr(0, 0, notice.c_str(), width);
      curs_set(0);
      refresh();
    }
  }

  void Draw(const CellScreen& screen) {
    if (restored_ || !CanSend(diff_)) return;
    CursesWriter writer(mode_, utf8_);
    bool changed = Send(diff_, Spelled(screen), writer);
    int visibility = CursorVisibilityFor(screen.cursorVisible, screen.cursorFirstLine, screen.cursorLastLine);
    int cursorRow = std::clamp(screen.cursorRow, 1, kScreenRows) - 1;
    int cursorColumn = std::clamp(screen.cursorColumn, 1, kScreenColumns) - 1;
    if (changed || visibility != cursorShown_ || cursorRow != cursorRow_ || cursorColumn != cursorColumn_) {
      move(cursorRow, cursorColumn);
      if (visibility != cursorShown_) curs_set(visibility);
      cursorShown_ = visibility;
      cursorRow_ = cursorRow;
      cursorColumn_ = cursorColumn;
      refresh();
    }
  }

  // The screen as this terminal can show it: without UTF-8 the German letters are
  // written out where there is room.
  const CellScreen& Spelled(const CellScreen& screen) {
    if (utf8_) return screen;
    spelled_ = screen;
    SpellOutLetters(spelled_, glyphs_);
    return spelled_;
  }

  // Reads what the terminal has sent, waiting up to timeoutMs (-1: until input or a signal).
  void ReadAvailable(int timeoutMs) {
    struct pollfd input {
      STDIN_FILENO, POLLIN, 0
    };
    int ready = poll(&input, 1, timeoutMs);
    if (ready <= 0) return;  // timeout, or a signal: ActOnSignals sees it
    if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) {
      if (!(input.revents & POLLIN)) {
        gEndSignal = SIGHUP;  // the terminal is gone
        return;
      }
    }
    char bytes[256];
    ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    // Keys typed while the too-small notice hides the screen were typed blind (a
    // J would answer a question nobody can see): they are dropped. A shrink that
    // came with them counts.
    if (gResized) {
      gResized = 0;
      RefreshSize();
    }
    if (count > 0 && !diff_.fits) return;
    if (count > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), NowMs());
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      gEndSignal = SIGHUP;
    }
  }

  // The next key from what was read; empty when none is complete. decideInMs gets
  // how long to wait before an unfinished sequence is decided (-1: nothing pending).
  std::string NextKey(double* decideInMs) {
    for (;;) {
      ActOnSignals();
      DecodedKey decoded = decoder_.Next(NowMs());
      switch (decoded.kind) {
        case DecodedKey::kKey: return decoded.key;
        case DecodedKey::kRefused: PlayTones(kRefusedTone); continue;
        case DecodedKey::kWait:
          if (decideInMs) *decideInMs = decoded.waitMs;
          return {};
        case DecodedKey::kDropped:
          if (decoded.consumed > 0) continue;
          return {};
      }
    }
  }

  // Shows the last change that PresentSoon left once the interval since the last
  // showing is over. It runs beside the program's own thread, takes no signal (they
  // are the program's to act on) and draws only when the program is not drawing.
  void PresentLater() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    std::unique_lock<std::mutex> pending(pendingMutex_);
    while (!stopPresenter_) {
      if (!pending_) {
        wakePresenter_.wait(pending);
        continue;
      }
      const double waitMs = lastPresentMs_ + kPresentIntervalMs - NowMs();
      if (waitMs > 0) {
        wakePresenter_.wait_for(pending, std::chrono::duration<double, std::milli>(waitMs));
        continue;
      }
      const CellScreen screen = pendingScreen_;
      pending_ = false;
      pending.unlock();
      {
        // When the program's thread is drawing, it shows the newer screen itself.
        std::unique_lock<std::recursive_mutex> curses(curses_, std::try_to_lock);
        if (curses.owns_lock() && !gEndSignal && !gStopRequested && !gResized) {
          Draw(screen);
          lastPresentMs_ = NowMs();
        }
      }
      pending.lock();
    }
  }

  void StopPresenter() {
    {
      std::lock_guard<std::mutex> pending(pendingMutex_);
      stopPresenter_ = true;
      pending_ = false;
    }
    wakePresenter_.notify_one();
    if (presenter_.joinable()) presenter_.join();
    std::lock_guard<std::mutex> pending(pendingMutex_);
    stopPresenter_ = false;
  }

  // Gives the terminal back as it was. After a hang-up there may be no terminal to
  // write to; an alarm makes sure the attempt cannot hang.
  void Restore(bool hungUp) {
    if (restored_) return;
    StopPresenter();
    std::lock_guard<std::recursive_mutex> curses(curses_);
    restored_ = true;
    if (hungUp) {
      struct pollfd output {
        STDOUT_FILENO, 0, 0
      };
      if (poll(&output, 1, 0) > 0 && (output.revents & (POLLHUP | POLLERR | POLLNVAL))) return;
      alarm(2);
    }
    if (!suspended_) {
      curs_set(1);
      endwin();
    }
    ForgetTerminalReset();
    if (hungUp) alarm(0);
    (void)screen_;
  }

  SCREEN* screen_;
  ColourMode mode_;
  bool catchesStop_;
  bool utf8_;
  ShownGlyphs glyphs_;
  CellScreen spelled_;
  KeyDecoder decoder_;
  ScreenDiff diff_;
  bool suspended_ = false;
  bool restored_ = false;
  int cursorShown_ = -1;
  int cursorRow_ = -1;
  int cursorColumn_ = -1;
  std::atomic<double> lastPresentMs_ = 0;
  // Everything that drives curses holds this, the presenter as well.
  std::recursive_mutex curses_;
  // What PresentSoon left to be shown, and the presenter that shows it.
  std::mutex pendingMutex_;
  std::condition_variable wakePresenter_;
  CellScreen pendingScreen_;
  bool pending_ = false;
  bool stopPresenter_ = false;
  std::thread presenter_;
};

}  // namespace

std::unique_ptr<Console> MakeTerminalConsole(const TerminalOptions& options, std::string& error) {
  // Only the character set comes from the user's locale (for the glyphs and typed
  // characters); numbers, dates and sorting stay as in headless mode.
  std::setlocale(LC_CTYPE, "");
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    error = "TERM ist nicht gesetzt; ohne Terminaltyp kein Bildschirm";
    return nullptr;
  }
  // The keys follow the family of the name the terminal gave; the screen, when the
  // database lacks that name, a close entry it has.
  std::vector<KeySequence> keyMap = KeyMapForTerm(term);
  int status = 0;
  std::string entry = term;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    entry.clear();
    for (const std::string& close : CloseTerminalTypes(term)) {
      if (setupterm(close.c_str(), STDOUT_FILENO, &status) != OK) continue;
      entry = close;
      break;
    }
    if (entry.empty()) {
      error =
          std::string("Terminaltyp TERM=") + term + " unbekannt (Debian: bitte das Paket ncurses-term installieren)";
      return nullptr;
    }
    // Said before the screen opens, so that the line is still there afterwards.
    // It names TERM as the environment gives it: printed as a line of board data is.
    PrintLine(stderr, CloseTerminalTypeNotice(term, entry), LocaleCharset());
  }
  // A full screen needs cursor addressing; a terminal without it (dumb, a printer
  // console) would get a stream of lines instead.
  char* cursorAddress = tigetstr(const_cast<char*>("cup"));
  bool addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) {
    error = std::string("TERM=") + term + " setzt keinen Cursor; nötig ist ein Vollbild-Terminal";
    return nullptr;
  }

  // Our handlers go in first so that curses does not install its own.
  bool catchesStop = CatchTerminalSignals();

  termios shellModes{};
  bool haveShellModes = tcgetattr(STDIN_FILENO, &shellModes) == 0;
  SCREEN* screen = newterm(entry.c_str(), stdout, stdin);
  if (!screen) {
    error = std::string("das Terminal TERM=") + term + " läßt sich nicht benutzen";
    return nullptr;
  }
  set_term(screen);
  if (haveShellModes) KeepTerminalReset(STDIN_FILENO, shellModes, STDOUT_FILENO, ResetBytes());
  cbreak();  // keys at once; Ctrl+C and Ctrl+Z still raise their signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the key decoder reads the raw bytes

  TerminalFacts facts;
  facts.noColor = options.monochrome ? "1" : "";
  facts.hasColours = has_colors();
  if (facts.hasColours && !options.monochrome) {
    start_color();
    facts.colours = COLORS;
    facts.colourPairs = COLOR_PAIRS;
  }
  ColourMode mode = ChooseColourMode(facts);
  return std::make_unique<TerminalConsole>(screen, mode, EscDelayFromEnvironment(std::getenv("ESCDELAY")),
                                           std::move(keyMap), catchesStop);
}
