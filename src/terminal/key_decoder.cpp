#include "terminal/key_decoder.h"

#include <cstdlib>

#include "dos/cp437.h"
#include "terminal/dos_keys.h"

namespace {

constexpr char kEsc = '\x1b';

DecodedKey Key(std::string key, std::size_t consumed) { return {DecodedKey::kKey, std::move(key), consumed, 0}; }
DecodedKey Dropped(std::size_t consumed) { return {DecodedKey::kDropped, {}, consumed, 0}; }
DecodedKey Wait(double ms) { return {DecodedKey::kWait, {}, 0, ms}; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length of a complete CSI sequence at the start of p (ESC [ params intermediates
// final), 0 while unfinished, or the length up to a byte that cannot belong to one.
std::size_t ControlSequenceLength(std::string_view p, bool& finished) {
  finished = false;
  std::size_t i = 2;
  while (i < p.size()) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    if (c >= 0x40 && c <= 0x7E) {
      finished = true;
      return i + 1;
    }
    if (c < 0x20 || c > 0x7E) {
      finished = true;  // broken off: drop what came so far
      return i;
    }
    ++i;
  }
  return 0;
}

DecodedKey DecodeEscape(const std::vector<KeySequence>& map, std::string_view p, bool timedOut, double waitMs) {
  if (p.size() == 1) return timedOut ? Key("\x1b", 1) : Wait(waitMs);
  if (p[1] == kEsc) return Key("\x1b", 2);  // Esc Esc: one Esc at once
  bool isPrefix = false;
  for (const KeySequence& entry : map) {
    if (p.starts_with(entry.bytes)) return Key(entry.key, entry.bytes.size());
    if (entry.bytes.starts_with(p)) isPrefix = true;
  }
  if (isPrefix && !timedOut) return Wait(waitMs);
  if (p[1] == '[' && p.size() > 2) {
    bool finished = false;
    std::size_t length = ControlSequenceLength(p, finished);
    if (finished) return Dropped(length);
    return timedOut ? Dropped(p.size()) : Wait(waitMs);
  }
  if (p[1] == 'O' && p.size() > 2) return Dropped(3);  // an SS3 key we do not know
  if (IsLetter(p[1])) return Key(ExtendedKey(AltLetterScanCode(p[1])), 2);
  return Key("\x1b", 1);  // Esc, then the next byte on its own
}

DecodedKey DecodeUtf8Character(std::string_view p, bool timedOut, double waitMs) {
  unsigned char lead = static_cast<unsigned char>(p[0]);
  std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0) return Dropped(1);
  if (p.size() < length) {
    for (std::size_t i = 1; i < p.size(); ++i)
      if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return Dropped(i);
    return timedOut ? Dropped(p.size()) : Wait(waitMs);
  }
  std::size_t pos = 0;
  char32_t c = cp437::DecodeUtf8(p.substr(0, length), pos);
  if (c == 0xFFFD || pos != length) return Dropped(1);
  auto byte = cp437::FromUnicode(c);
  if (!byte || *byte == 0) return {DecodedKey::kRefused, {}, length, 0};
  return Key(std::string(1, static_cast<char>(*byte)), length);
}

}  // namespace

DecodedKey DecodeKey(const std::vector<KeySequence>& map, std::string_view pending, double msSinceLastByte,
                     double escDelayMs) {
  bool timedOut = msSinceLastByte >= escDelayMs;
  double waitMs = escDelayMs - msSinceLastByte;
  unsigned char first = static_cast<unsigned char>(pending[0]);
  if (first == kEsc) return DecodeEscape(map, pending, timedOut, waitMs);
  if (first >= 0x80) return DecodeUtf8Character(pending, timedOut, waitMs);
  switch (first) {
    case 0: return Dropped(1);  // Ctrl+Space: a NUL would read as an extended key
    case 8:
    case 127: return Key("\b", 1);
    case 10:
    case 13: return Key("\r", 1);
    default: return Key(std::string(1, static_cast<char>(first)), 1);
  }
}

void KeyDecoder::Feed(std::string_view bytes, double nowMs) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastByteMs_ = nowMs;
}

DecodedKey KeyDecoder::Next(double nowMs) {
  if (pending_.empty()) return Dropped(0);
  DecodedKey decoded = DecodeKey(map_, pending_, nowMs - lastByteMs_, escDelayMs_);
  if (passUnknown_ && decoded.kind == DecodedKey::kDropped && decoded.consumed > 0) {
    decoded.kind = DecodedKey::kKey;
    decoded.key = UnknownInput(std::string_view(pending_).substr(0, decoded.consumed));
  }
  pending_.erase(0, decoded.consumed);
  return decoded;
}

double EscDelayFromEnvironment(const char* value) {
  if (!value || !*value) return 25;
  char* end = nullptr;
  long ms = std::strtol(value, &end, 10);
  if (*end != '\0' || ms < 0 || ms > 10000) return 25;
  return static_cast<double>(ms);
}
