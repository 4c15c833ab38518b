// CP437 <-> UTF-8: the text of every byte string survives the way out and back,
// and a UTF-8 sequence is accepted only in its one shortest form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/cp437.h"
#include "fuzz/fuzz_support.h"

namespace {

// The code point of a well-formed UTF-8 sequence at text[pos], by the standard's
// table of well-formed byte sequences; -1 when it is not one.
long WellFormedAt(std::string_view text, std::size_t pos, std::size_t& length) {
  auto at = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100u; };
  unsigned b0 = at(pos);
  auto tail = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
    unsigned b = at(pos + i);
    return b >= low && b <= high;
  };
  if (b0 < 0x80) return length = 1, b0;
  if (b0 >= 0xC2 && b0 <= 0xDF && tail(1)) return length = 2, ((b0 & 0x1F) << 6) | (at(pos + 1) & 0x3F);
  bool three = (b0 == 0xE0 && tail(1, 0xA0)) || (b0 >= 0xE1 && b0 <= 0xEC && tail(1)) ||
               (b0 == 0xED && tail(1, 0x80, 0x9F)) || (b0 >= 0xEE && b0 <= 0xEF && tail(1));
  if (three && tail(2)) return length = 3, ((b0 & 0x0F) << 12) | ((at(pos + 1) & 0x3F) << 6) | (at(pos + 2) & 0x3F);
  bool four =
      (b0 == 0xF0 && tail(1, 0x90)) || (b0 >= 0xF1 && b0 <= 0xF3 && tail(1)) || (b0 == 0xF4 && tail(1, 0x80, 0x8F));
  if (four && tail(2) && tail(3))
    return length = 4,
           ((b0 & 0x07) << 18) | ((at(pos + 1) & 0x3F) << 12) | ((at(pos + 2) & 0x3F) << 6) | (at(pos + 3) & 0x3F);
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // Any CP437 text goes out as UTF-8 and comes back byte for byte.
  auto back = cp437::FromUtf8(cp437::ToUtf8(bytes));
  FUZZ_CHECK(back && *back == bytes);

  // The input read as UTF-8: each decoded character is the well-formed sequence
  // there, or U+FFFD for one byte; re-encoding gives the same bytes.
  std::size_t pos = 0;
  std::string reencoded;
  bool wellFormed = true;
  std::size_t characters = 0;
  while (pos < bytes.size()) {
    std::size_t start = pos, length = 0;
    long expected = WellFormedAt(bytes, pos, length);
    char32_t c = cp437::DecodeUtf8(bytes, pos);
    FUZZ_CHECK(pos > start && pos <= bytes.size());
    if (expected < 0) {
      wellFormed = false;
      FUZZ_CHECK(c == 0xFFFD && pos == start + 1);
      continue;
    }
    FUZZ_CHECK(static_cast<long>(c) == expected && pos == start + length);
    cp437::AppendUtf8(reencoded, c);
    ++characters;
  }
  if (wellFormed) FUZZ_CHECK(reencoded == bytes);

  // FromUtf8 accepts only well-formed text, one byte per character.
  auto text = cp437::FromUtf8(bytes);
  if (text) FUZZ_CHECK(wellFormed && text->size() == characters);
  return 0;
}
