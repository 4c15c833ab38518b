#include "terminal/printed_line.h"

#include <iconv.h>

#include <cstdio>
#include <map>
#include <optional>

#include "dos/cp437.h"
#include "terminal/spelled_letters.h"
#include "terminal/terminal_caps.h"

namespace {

bool IsUtf8Set(const std::string& charset) { return charset == "UTF-8" || charset == "utf8"; }

// c as cat -v shows a control character, or "" for any other (a tab, which moves
// nothing but the column, stays: "list --names" separates with it).
std::string ControlText(char32_t c) {
  if (c == '\t') return "";
  if (c < 0x20) return {'^', static_cast<char>(c + 0x40)};
  if (c == 0x7F) return "^?";
  if (c >= 0x80 && c < 0xA0) return std::string("M-") + ControlText(c - 0x80);
  return "";
}

// One character for a set other than UTF-8, through iconv where the set has it.
class Narrowing {
 public:
  explicit Narrowing(const std::string& charset) : converter_(::iconv_open(charset.c_str(), "UTF-8")) {}
  ~Narrowing() {
    if (converter_ != kNone) ::iconv_close(converter_);
  }
  Narrowing(const Narrowing&) = delete;
  Narrowing& operator=(const Narrowing&) = delete;

  std::string Of(char32_t c) {
    auto known = done_.find(c);
    if (known != done_.end()) return known->second;
    std::string text = Converted(c);
    if (text.empty()) text = Fallback(c);
    return done_[c] = text;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

  std::string Converted(char32_t c) {
    if (converter_ == kNone || c == 0xFFFD) return "";
    std::string utf8;
    cp437::AppendUtf8(utf8, c);
    char out[16];
    char* in = utf8.data();
    char* at = out;
    std::size_t inLeft = utf8.size(), outLeft = sizeof out;
    ::iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(converter_, &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return "";
    return std::string(out, static_cast<std::size_t>(at - out));
  }

  // As the screen shows what the terminal cannot: the German letters written out,
  // every other character of the code page as its ASCII stand-in.
  static std::string Fallback(char32_t c) {
    const auto byte = cp437::FromUnicode(c);
    if (!byte) return "?";
    const std::string spelled = SpelledOutLetter(*byte);
    return spelled.empty() ? std::string(1, AsciiFor(*byte)) : spelled;
  }

  iconv_t converter_;
  std::map<char32_t, std::string> done_;
};

}  // namespace

std::string PrintedLine(std::string_view utf8, const std::string& charset) {
  const bool wide = IsUtf8Set(charset);
  std::string out;
  out.reserve(utf8.size());
  std::optional<Narrowing> narrowing;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const char32_t c = cp437::DecodeUtf8(utf8, pos);
    if (const std::string control = ControlText(c); !control.empty()) {
      out += control;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (wide) {
      // Bytes that are no UTF-8 are not passed on as they are.
      if (c == 0xFFFD)
        cp437::AppendUtf8(out, c);
      else
        out.append(utf8.substr(start, pos - start));
    } else {
      if (!narrowing) narrowing.emplace(charset);
      out += narrowing->Of(c);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void PrintLine(std::FILE* stream, std::string_view utf8, const std::string& charset) {
  const std::string line = PrintedLine(utf8, charset) + "\n";
  std::fwrite(line.data(), 1, line.size(), stream);
}

void PrintLines(std::FILE* stream, std::string_view utf8, const std::string& charset) {
  while (!utf8.empty()) {
    const std::size_t end = utf8.find('\n');
    PrintLine(stream, utf8.substr(0, end), charset);
    if (end == std::string_view::npos) break;
    utf8.remove_prefix(end + 1);
  }
}
