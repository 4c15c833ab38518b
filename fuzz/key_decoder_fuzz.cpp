// Terminal input: any byte stream decodes into keys without a hang, every call
// either consumes bytes or asks to wait, and a character key is exactly the
// UTF-8 of its code-page byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/cp437.h"
#include "fuzz/fuzz_support.h"
#include "terminal/key_decoder.h"
#include "terminal/key_maps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the terminal family and how the stream arrives in parts.
  const KeyFamily family = data[0] & 1 ? KeyFamily::kLinux : KeyFamily::kXterm;
  const std::size_t part = 1 + (data[0] >> 1) % 8;
  const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr double kEscDelay = 25;

  KeyDecoder decoder(KeyMapFor(family), kEscDelay);
  std::string pending;  // what the decoder holds, to check what each key consumed
  double now = 0;
  std::size_t fed = 0;
  int waitsInARow = 0;
  for (std::size_t steps = 0; steps < 4 * stream.size() + 16; ++steps) {
    if (decoder.Empty()) {
      if (fed >= stream.size()) return 0;
      std::string chunk = stream.substr(fed, part);
      fed += chunk.size();
      decoder.Feed(chunk, now);
      pending += chunk;
    }
    DecodedKey key = decoder.Next(now);
    FUZZ_CHECK(key.consumed <= pending.size());
    if (key.kind == DecodedKey::kWait) {
      FUZZ_CHECK(key.consumed == 0 && key.waitMs > 0 && key.waitMs <= kEscDelay);
      // More bytes may come first; once the time is up the decoder must decide.
      FUZZ_CHECK(++waitsInARow <= 2);
      if (fed < stream.size()) {
        std::string chunk = stream.substr(fed, part);
        fed += chunk.size();
        decoder.Feed(chunk, now);
        pending += chunk;
        waitsInARow = 0;
      } else {
        now += key.waitMs;
      }
      continue;
    }
    waitsInARow = 0;
    FUZZ_CHECK(key.consumed > 0);
    const std::string consumed = pending.substr(0, key.consumed);
    pending.erase(0, key.consumed);
    if (key.kind != DecodedKey::kKey) continue;
    FUZZ_CHECK(key.key.size() == 1 || (key.key.size() == 2 && key.key[0] == '\0'));
    if (static_cast<unsigned char>(consumed[0]) >= 0x80) {
      std::string utf8;
      cp437::AppendUtf8(utf8, cp437::kToUnicode[static_cast<unsigned char>(key.key[0])]);
      FUZZ_CHECK(key.key.size() == 1 && utf8 == consumed);
    }
  }
  FUZZ_CHECK(!"the decoder did not finish the stream");
  return 0;
}
