// Turns the bytes a terminal sends into DOS key values. Decoding is a pure function
// of the bytes and of how long ago the last one came, so it is tested from tables
// without a terminal and without sleeping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_maps.h"

struct DecodedKey {
  enum Kind {
    kKey,      // key holds the DOS key value
    kRefused,  // a character the code page lacks: refused tone, no key
    kDropped,  // bytes that stand for no key (an unknown sequence, bad UTF-8)
    kWait,     // the bytes so far may start a longer sequence: wait waitMs more
  };
  Kind kind = kDropped;
  std::string key;
  std::size_t consumed = 0;
  double waitMs = 0;
};

// Decodes the first key in pending (not empty). msSinceLastByte is the time since
// the last byte of pending arrived; a lone Esc or an unfinished sequence is decided
// once it reaches escDelayMs.
DecodedKey DecodeKey(const std::vector<KeySequence>& map, std::string_view pending, double msSinceLastByte,
                     double escDelayMs);

// The bytes received and not yet decoded, with the time of the last one.
class KeyDecoder {
 public:
  KeyDecoder(std::vector<KeySequence> map, double escDelayMs) : map_(std::move(map)), escDelayMs_(escDelayMs) {}
  void Feed(std::string_view bytes, double nowMs);
  // The next decoded key or event at nowMs; kWait (or kDropped with nothing
  // consumed) when nothing can be decided yet.
  DecodedKey Next(double nowMs);
  bool Empty() const { return pending_.empty(); }
  // From now on input that stands for no key comes back as a key, UnknownInput of
  // its bytes, instead of being dropped: the key test shows it.
  void PassUnknownInput() { passUnknown_ = true; }

 private:
  std::vector<KeySequence> map_;
  double escDelayMs_;
  std::string pending_;
  double lastByteMs_ = 0;
  bool passUnknown_ = false;
};

// ESCDELAY from the environment value (milliseconds), 25 when unset or bad.
double EscDelayFromEnvironment(const char* value);
