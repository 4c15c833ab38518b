#include "dos/dos_text.h"

#include <algorithm>
#include <array>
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
    if (const std::uint64_t marks = word & ~0x2020202020202020ull) {
      // The highest byte that is neither: the last one before the blanks.
      return last - 8 + static_cast<std::size_t>(63 - __builtin_clzll(marks)) / 8 + 1;
    }
    last -= 8;
  }
  while (last > 0 && Blank(text[last - 1])) --last;
  return last;
}

// The cleaned part of text: without the blanks and NULs at both ends.
std::string_view CleanPart(std::string_view text) {
  std::size_t last = EndWithoutBlanks(text);
  std::size_t first = 0;
  while (first < last && Blank(text[first])) ++first;
  return text.substr(first, last - first);
}

// Eight bytes with each NUL made a blank.
void CopyWordNulsAsBlanks(char* to, const char* from) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  std::uint64_t word;
  std::memcpy(&word, from, 8);
  // The top bit of a byte is set here exactly when the byte is zero.
  const std::uint64_t zero = ~(((word & kLow7) + kLow7) | word | kLow7);
  word |= zero >> 2;  // 0x80 becomes 0x20, a blank, in the same byte
  std::memcpy(to, &word, 8);
}

// Copies count bytes with each NUL made a blank, eight bytes at a time; the last
// word may overlap the one before, which writes the same bytes again.
void CopyNulsAsBlanks(char* to, const char* from, std::size_t count) {
  if (count < 8) {
    for (std::size_t k = 0; k < count; ++k) to[k] = from[k] == '\0' ? ' ' : from[k];
    return;
  }
  for (std::size_t k = 0; k + 8 < count; k += 8) CopyWordNulsAsBlanks(to + k, from + k);
  CopyWordNulsAsBlanks(to + count - 8, from + count - 8);
}

constexpr auto kPowersOfTen = [] {
  std::array<long long, 19> powers{};
  powers[0] = 1;
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
  return powers;
}();

// "00" to "99", one after the other.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();
}  // namespace

void CleanTextInto(std::string_view text, std::string& out) {
  std::string_view part = CleanPart(text);
  out.resize(part.size());
  CopyNulsAsBlanks(out.data(), part.data(), part.size());
}

std::size_t AppendCleanText(std::string& out, std::string_view text, std::size_t width) {
  if (width == std::string::npos) {
    std::string_view part = CleanPart(text);
    std::size_t start = out.size();
    out.resize(start + part.size());
    CopyNulsAsBlanks(out.data() + start, part.data(), part.size());
    return part.size();
  }
  std::size_t start = out.size();
  out.resize(start + width);
  return PutCleanText(out.data() + start, text, width);
}

std::size_t PutCleanText(char* out, std::string_view text, std::size_t width) {
  std::string_view part = CleanPart(text);
  std::size_t take = std::min(part.size(), width);
  CopyNulsAsBlanks(out, part.data(), take);
  std::memset(out + take, ' ', width - take);
  return part.size();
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
  std::size_t start = out.size();
  out.resize(start + width);
  PutPadOrCut(out.data() + start, text, width);
}

void PutPadOrCut(char* out, std::string_view text, std::size_t width) {
  std::size_t take = std::min(width, text.size());
  std::memcpy(out, text.data(), take);
  std::memset(out + take, ' ', width - take);
}

std::string LeadingZeros(long long value, int digits) {
  std::string s;
  AppendLeadingZeros(s, value, digits);
  return s;
}

void AppendLeadingZeros(std::string& out, long long value, int digits) {
  if (digits <= 0) return;
  std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(digits));
  PutLeadingZeros(out.data() + start, value, digits);
}

void PutLeadingZeros(char* out, long long value, int digits) {
  if (digits <= 0) return;
  const long long modulus = kPowersOfTen[static_cast<std::size_t>(std::min(digits, 18))];
  // Most values fit already; the division is only paid for the others.
  unsigned long long v =
      static_cast<unsigned long long>(value >= 0 && value < modulus ? value : ((value % modulus) + modulus) % modulus);
  // Two digits at a time, from the end.
  int at = digits;
  for (; at >= 2; at -= 2, v /= 100) std::memcpy(out + at - 2, kDigitPairs.data() + 2 * (v % 100), 2);
  if (at == 1) out[0] = static_cast<char>('0' + v % 10);
}

std::string LastCharacters(const std::string& text, std::size_t n) {
  return text.size() > n ? text.substr(text.size() - n) : text;
}
