// Text helpers of the DOS world, on CP437 byte strings.
#pragma once

#include <string>
#include <string_view>

// NUL bytes become blanks, then blanks are removed at both ends.
std::string CleanText(std::string_view text);
// The same into out, which keeps its room (for loops over many records).
void CleanTextInto(std::string_view text, std::string& out);
// In place: the variable receives the cleaned text as well.
std::string& CleanTextInPlace(std::string& text);
// The part before the first NUL; without a NUL, the text without trailing blanks.
std::string CutAtNul(const std::string& text);
// 1-based position of the last occurrence of pattern in text, 0 when none.
int FindLast(const std::string& text, const std::string& pattern);
// Letters a-z upper-cased (the DOS way); CP437 umlauts are left alone.
std::string UpperAscii(const std::string& text);
std::string TrimTrailingBlanks(const std::string& text);
std::string TrimLeadingBlanks(const std::string& text);
// text cut or padded with blanks to exactly width characters.
std::string PadOrCut(const std::string& text, std::size_t width);
// The last n characters of text (all of a shorter one): the end of a long path.
std::string LastCharacters(const std::string& text, std::size_t n);
// The last n digits of value + 10^n, e.g. Digits(7, 4) = "0007".
std::string LeadingZeros(long long value, int digits);
// Appends what PadOrCut and LeadingZeros give, without a string of their own.
void AppendPadOrCut(std::string& out, std::string_view text, std::size_t width);
// Appends PadOrCut(CleanText(text), width); returns the length of the cleaned text.
std::size_t AppendCleanText(std::string& out, std::string_view text, std::size_t width);
void AppendLeadingZeros(std::string& out, long long value, int digits);
// The same written to out, which has room for exactly width (digits) bytes: for
// records of a fixed size, filled without growing a string.
std::size_t PutCleanText(char* out, std::string_view text, std::size_t width);
void PutPadOrCut(char* out, std::string_view text, std::size_t width);
void PutLeadingZeros(char* out, long long value, int digits);
