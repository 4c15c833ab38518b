#include "platform/dos_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

std::string CleanText(std::string_view text) {
  std::string s;
  CleanTextInto(text, s);
  return s;
}

namespace {
bool Blank(char c) { return c == ' ' || c == '\0'; }

// Record fields are mostly padding: the trailing blanks and NULs are skipped
// eight bytes at a time (a byte is a blank or a NUL when no bit but bit 5 is set).
std::size_t EndWithoutBlanks(std::string_view text) {
  std::size_t last = text.size();
  while (last >= 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + last - 8, 8);
    if (word & ~0x2020202020202020ull) break;
    last -= 8;
  }
  while (last > 0 && Blank(text[last - 1])) --last;
  return last;
}
}  // namespace

void CleanTextInto(std::string_view text, std::string& out) {
  out.clear();
  AppendCleanText(out, text, std::string::npos);
}

std::size_t AppendCleanText(std::string& out, std::string_view text, std::size_t width) {
  std::size_t last = EndWithoutBlanks(text);
  std::size_t first = 0;
  while (first < last && Blank(text[first])) ++first;
  std::size_t length = last - first;
  std::size_t take = std::min(length, width);
  std::size_t pad = width == std::string::npos ? 0 : width - take;
  std::size_t start = out.size();
  out.resize(start + take + pad, ' ');
  char* to = out.data() + start;
  const char* from = text.data() + first;
  for (std::size_t k = 0; k < take; ++k) to[k] = from[k] == '\0' ? ' ' : from[k];
  return length;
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
  std::string s;
  AppendPadOrCut(s, text, width);
  return s;
}

void AppendPadOrCut(std::string& out, std::string_view text, std::size_t width) {
  std::size_t take = std::min(width, text.size());
  out.append(text.substr(0, take));
  out.append(width - take, ' ');
}

std::string LeadingZeros(long long value, int digits) {
  std::string s;
  AppendLeadingZeros(s, value, digits);
  return s;
}

void AppendLeadingZeros(std::string& out, long long value, int digits) {
  if (digits <= 0) return;
  long long modulus = 1;
  for (int i = 0; i < digits && i < 18; ++i) modulus *= 10;
  // Most values fit already; the division is only paid for the others.
  long long v = value >= 0 && value < modulus ? value : ((value % modulus) + modulus) % modulus;
  std::size_t end = out.size() + static_cast<std::size_t>(digits);
  out.resize(end, '0');
  for (std::size_t at = end; v > 0; v /= 10) out[--at] = static_cast<char>('0' + v % 10);
}

std::string LastCharacters(const std::string& text, std::size_t n) {
  return text.size() > n ? text.substr(text.size() - n) : text;
}
