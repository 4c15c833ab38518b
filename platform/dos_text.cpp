#include "platform/dos_text.h"

#include <algorithm>

std::string CleanText(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  std::string s(text.substr(first, last - first));
  for (char& c : s)
    if (c == '\0') c = ' ';
  return s;
}

std::string& CleanTextInPlace(std::string& text) {
  for (char& c : text)
    if (c == '\0') c = ' ';
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return text;
  }
  std::size_t last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);
  return text;
}

std::string CutAtNul(const std::string& text) {
  std::size_t nul = text.find('\0');
  if (nul != std::string::npos) return text.substr(0, nul);
  return TrimTrailingBlanks(text);
}

int FindLast(const std::string& text, const std::string& pattern) {
  if (pattern.size() > text.size() || pattern.empty()) return 0;
  std::size_t at = text.rfind(pattern);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string UpperAscii(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string TrimTrailingBlanks(const std::string& text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TrimLeadingBlanks(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string PadOrCut(const std::string& text, std::size_t width) {
  std::string s = text.substr(0, std::min(width, text.size()));
  s.resize(width, ' ');
  return s;
}

std::string LeadingZeros(long long value, int digits) {
  long long modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  long long v = ((value % modulus) + modulus) % modulus;
  std::string s = std::to_string(v);
  return std::string(digits - s.size(), '0') + s;
}
