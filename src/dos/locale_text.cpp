#include "dos/locale_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>

#include "dos/cp437.h"

namespace {

bool IsUtf8(const std::string& charset) {
  return charset == "UTF-8" || charset == "utf8" || charset == "ANSI_X3.4-1968" || charset == "ASCII";
}

// text from one set to another; missing is set to U+FFFD at a character the
// target lacks or bytes that are no character of the source.
ConvertedText Reencode(std::string_view text, const std::string& from, const std::string& to) {
  ConvertedText result;
  iconv_t converter = ::iconv_open(to.c_str(), from.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    result.missing = 0xFFFD;
    return result;
  }
  std::string out;
  std::string input(text);
  char* in = input.data();
  std::size_t inLeft = input.size();
  char chunk[4096];
  bool failed = false;
  while (inLeft > 0 && !failed) {
    char* at = chunk;
    std::size_t outLeft = sizeof chunk;
    std::size_t done = ::iconv(converter, &in, &inLeft, &at, &outLeft);
    out.append(chunk, static_cast<std::size_t>(at - chunk));
    failed = done == static_cast<std::size_t>(-1) && errno != E2BIG;
  }
  ::iconv_close(converter);
  if (failed) {
    // Names the character where the input stopped, read as UTF-8 when it is that.
    std::size_t pos = input.size() - inLeft;
    result.missing = from == "UTF-8" ? cp437::DecodeUtf8(input, pos) : 0xFFFD;
    return result;
  }
  result.text = std::move(out);
  return result;
}

}  // namespace

std::string LocaleCharset() {
  locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (!user) return "ANSI_X3.4-1968";
  std::string charset = ::nl_langinfo_l(CODESET, user);
  ::freelocale(user);
  return charset;
}

ConvertedText Cp437ToLocale(std::string_view cp437Text) {
  std::string utf8 = cp437::ToUtf8(cp437Text);
  const std::string charset = LocaleCharset();
  if (IsUtf8(charset)) return {std::move(utf8), 0};
  return Reencode(utf8, "UTF-8", charset);
}

ConvertedText LocaleToCp437(std::string_view localeText) {
  std::string utf8;
  const std::string charset = LocaleCharset();
  if (IsUtf8(charset)) {
    utf8 = localeText;
  } else {
    ConvertedText converted = Reencode(localeText, charset, "UTF-8");
    if (!converted.text) return converted;
    utf8 = std::move(*converted.text);
  }
  ConvertedText result;
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t c = cp437::DecodeUtf8(utf8, pos);
    auto byte = c == 0xFFFD ? std::nullopt : cp437::FromUnicode(c);
    if (!byte) {
      result.missing = c;
      return result;
    }
    out += static_cast<char>(*byte);
  }
  result.text = std::move(out);
  return result;
}
