// Text in the user's locale for host programs that edit the program's CP437
// files: the character set comes from LC_ALL, LC_CTYPE or LANG as the
// environment gives them, whatever locale the program itself runs in. A locale
// whose set is plain ASCII (C, POSIX) counts as UTF-8, as it cannot hold the
// letters of a file list at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The character set of the user's locale, such as "UTF-8" or "ISO-8859-1".
std::string LocaleCharset();

// A conversion, or the first character it could not carry.
struct ConvertedText {
  std::optional<std::string> text;
  char32_t missing = 0;  // the code point that stopped it (U+FFFD: bytes that are no character)
};

// CP437 bytes in the locale's set; control bytes (line ends, tabs) stay as they are.
ConvertedText Cp437ToLocale(std::string_view cp437Text);
// The locale's text back in CP437; every CP437 text comes back byte for byte.
ConvertedText LocaleToCp437(std::string_view localeText);
